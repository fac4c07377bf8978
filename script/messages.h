// Runtime message texts of the script engine, as GBK bytes.
#pragma once
#include <string>
#include <string_view>

namespace script {

// The script engine's link messages (ReportMsg, debug messages): report::LinkMessage.
void SendLink(std::string_view text);

}  // namespace script

namespace script::msg {

const std::string& ReadOnlyVariable();   // 只读变量不能访问
const std::string& ThreadAddFailed();    // Thread添加失败:
const std::string& ScriptNotFound();     // :找不到脚本:
const std::string& ThreadTopFailed();    // Thread的最上层function失败
const std::string& CallNotFound();       // CallScript:找不到指定的TScript:
const std::string& CallRunnerFailed();   // 新Stack的最高Runner失败

}  // namespace script::msg
