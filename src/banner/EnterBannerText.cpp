#include "banner/EnterBannerText.h"

namespace orivane {

// Placeholder until the text entry lands: creates the file and takes the fixed text "ORIVANE".
PromptOutcome EnterBannerText(Run& run) {
  run.bannerFile.OpenBannerFile(run.settings.fileName);
  run.settings.printCommand = "PRINT " + run.settings.fileName;
  run.bannerText = "ORIVANE";
  return PromptOutcome::Completed;
}

}  // namespace orivane
