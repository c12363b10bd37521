// Interim check sub-menus, summaries and control reports of families whose checks are not built yet.
// Each sub-menu runs the check frame under its own name, prompt and help file and answers as for a
// family without elements: SUMMARY, CONTROL and RANGE write nothing, LAYOUT starts a new picture.
#include <string>

#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/settings.hpp"
#include "engine/shell/editform.hpp"

namespace engine {

namespace {

void InterimCheck(const std::string& name, const char* prompt, const char* help, std::int32_t level = 2) {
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

}  // namespace

void AquiferCheck() { InterimCheck("aquifer-check", "check#aqui#", ""); }
void ArelCheck() { InterimCheck("AREL-CHECK", "check#arel#", "MlArChck.hlp"); }
void ArelSummary() {}
void ArelControl(std::int32_t) {}
void DRCHECK() { InterimCheck("DRCHECK", "check#droot#", "MlDrChck.hlp"); }
void DrootSummary() {}
void DRCNTRL(std::int32_t) {}
void DBCHECK() { InterimCheck("DBCHECK", "check#doublet#", "MlDbChck.hlp"); }
void DoubletSummary() {}
void DoubletControl(std::int32_t) {}
void SdCheck() { InterimCheck("SD/CUREL-CHECK", "check#curel#", "MlCuChck.hlp"); }
void SdSummary() {}
void SdControl(std::int32_t) {}
void TraceCheck() { InterimCheck("AQUIFER-CHECK", "", ""); }
void WarelCheck() { InterimCheck("WELL AREA-ELEMENT CHECK", "check#warel#", "MlWaChck.hlp"); }
void WarelSummary() {}
void SuperblockCheck() { InterimCheck("SUPERBLOCK-CHECK", "", ""); }
void VarelCheck() { InterimCheck("VAREL-CHECK", "check#varel#", "MlVaChck.hlp"); }
void VarelSummary() {}
void PolygonCheck(std::int32_t level) { InterimCheck("POLYGON-CHECK", "check#poly#", "MlBnChck.hlp", level); }
void AquitardCheck() { InterimCheck("AQUITARD-CHECK", "check#atard#", "MlAtChck.hlp"); }
void AquitardSummary() {}
void AquitardControl(std::int32_t) {}
void VardensCheck() { InterimCheck("VARDENS-CHECK", "check#vdens#", "MlVqChck.hlp"); }
void StringCheck() { InterimCheck("STRING-CHECK", "check#string#", "MlStChck.hlp"); }

}  // namespace engine
