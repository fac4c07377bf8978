// The expression engine in one include.
#pragma once
#include "script/expr/compiler.h"
#include "script/expr/constants.h"
#include "script/expr/report_error.h"
#include "script/expr/expression.h"
#include "script/expr/functions.h"
#include "script/expr/inputs.h"
#include "script/expr/lexer.h"
#include "script/expr/operators.h"
#include "script/expr/string_exception.h"
#include "script/expr/value.h"
#include "script/expr/variables.h"
