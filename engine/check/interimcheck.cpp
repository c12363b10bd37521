// The check sub-menu of a family whose check is not built yet: it runs the check frame under the
// family's name, prompt and help file and answers as for a family without elements.
#include "engine/check/interimcheck.hpp"

#include <string>

#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void InterimCheck(const std::string& name, const char* prompt, const char* help, std::int32_t level) {
  enum Keyword : std::int32_t { kSumm = 1, kCont, kRang, kLayo, kPage, kHelp, kLaye, kRetu };
  const std::string illegalCommand = "+++ILLEGAL COMMAND IN " + name + "+++";
  const std::string illegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN " + name + "+++";
  RunCheckSubMenu(
      SubMenuSetup(prompt, illegalCommand, illegalParameters, "SUMM CONT RANG LAYO PAGE HELP LAYE RETU $"),
      [&](const CheckFrame& f) {
        PutLine(1, "\\\\\\  Module=CHECK; Layer=" + FmtI(f.layer, 4) + "   Level=" + FmtI(level, 1) +
                       "    Routine=" + name + "   ///");
        PutLine(2, "<SUMMARY><CONTROL><RANGE><LAYOUT><PAGE><HELP><LAYER>(NR)<RETURN>");
        return 2;
      },
      [&](CheckFrame& f) {
        switch (f.index) {
          case kLayo: CheckLayout(false, [] {}); break;
          case kPage: CheckPage(); break;
          case kHelp:
            if (help[0] != '\0') ShowHelpFile(help);
            break;
          case kLaye: CheckLayerCommand(f); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
