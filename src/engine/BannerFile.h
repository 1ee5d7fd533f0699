#pragma once

#include "cp437/Cp437Bytes.h"

namespace orivane {

// The banner file. Every write goes to the file system at once; there is no buffer of ours, so
// whatever the run wrote survives any ending.
class BannerFile {
 public:
  BannerFile() = default;
  ~BannerFile();
  BannerFile(const BannerFile&) = delete;
  BannerFile& operator=(const BannerFile&) = delete;

  // Creates or empties the file in the current directory, name upper-cased.
  void OpenBannerFile(BytesView name);
  void WriteBanner(BytesView bytes);
  void EndBannerLine();
  // Does nothing when no file is open.
  void CloseBannerFile();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace orivane
