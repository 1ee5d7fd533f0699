#include "completion/OfferPrint.h"

#include "completion/Endings.h"

namespace orivane {

// Placeholder until the print offer lands: closes the file and finishes.
void OfferPrint(Run& run) {
  run.bannerFile.CloseBannerFile();
  run.console.SetColors(15, 0, 0);
  FinishRun(run);
}

}  // namespace orivane
