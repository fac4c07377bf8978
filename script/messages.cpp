/*
 * Builds each engine message once, converting its UTF-8 literal to GBK on the first call and
 * returning that same cached string afterwards. SendLink hands text straight to
 * report::LinkMessage.
 */
#include "script/messages.h"

#include "shell/report.h"
#include "platform/text.h"

namespace script {

void SendLink(std::string_view text) { report::LinkMessage(text); }

}  // namespace script

namespace script::msg {

// The function-local static is initialised once, on the first call, with thread-safe
// initialisation.
#define ORVANE_GBK_MESSAGE(fn, utf8)                       \
  const std::string& fn() {                                \
    static const std::string text = platform::Utf8ToGbk(utf8); \
    return text;                                           \
  }

ORVANE_GBK_MESSAGE(ReadOnlyVariable, "只读变量不能访问")
ORVANE_GBK_MESSAGE(ThreadAddFailed, "Thread添加失败:")
ORVANE_GBK_MESSAGE(ScriptNotFound, ":找不到脚本:")
ORVANE_GBK_MESSAGE(ThreadTopFailed, "Thread的最上层function失败")
ORVANE_GBK_MESSAGE(CallNotFound, "CallScript:找不到指定的TScript:")
ORVANE_GBK_MESSAGE(CallRunnerFailed, "新Stack的最高Runner失败")

#undef ORVANE_GBK_MESSAGE

}  // namespace script::msg
