// Stand-ins for libasound.so.2 whose device opens and then stops taking sound, as one behind a
// sound server that has stopped: its open blocks (ORIVANE_STUB_OPEN_BLOCKS), or its writes block
// (ORIVANE_STUB_WRITE_BLOCKS), or they take nothing and say so by returning 0 frames while the
// device claims to be ready at once, or it takes every write and then its drain blocks
// (ORIVANE_STUB_DRAIN_BLOCKS). What blocks waits until OrivaneStubRelease is called (a test
// that loads the stub in its own process lets it go before it ends); OrivaneStubWrites counts the
// writes. Nothing here makes a sound.
#include <alsa/asoundlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex mutex;
std::condition_variable released;
bool isReleased = false;
std::atomic<long> writes{0};
char device;  // what the opened device points to

[[maybe_unused]] void Block() {
  std::unique_lock lock(mutex);
  released.wait(lock, [] { return isReleased; });
}

}  // namespace

extern "C" {

void OrivaneStubRelease(void) {
  {
    const std::lock_guard lock(mutex);
    isReleased = true;
  }
  released.notify_all();
}
long OrivaneStubWrites(void) { return writes.load(); }

int snd_lib_error_set_handler(snd_lib_error_handler_t) { return 0; }
int snd_config_update_free_global(void) { return 0; }
int snd_pcm_open(snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int) {
#ifdef ORIVANE_STUB_OPEN_BLOCKS
  Block();
#endif
  *pcm = reinterpret_cast<snd_pcm_t*>(&device);
  return 0;
}
int snd_pcm_set_params(snd_pcm_t*, snd_pcm_format_t, snd_pcm_access_t, unsigned int, unsigned int,
                       int, unsigned int) {
  return 0;
}
int snd_pcm_get_params(snd_pcm_t*, snd_pcm_uframes_t* buffer, snd_pcm_uframes_t* period) {
  *buffer = 1920;
  *period = 480;
  return 0;
}
int snd_pcm_close(snd_pcm_t*) { return 0; }
snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t*, const void*,
                                 [[maybe_unused]] snd_pcm_uframes_t frames) {
  ++writes;
#ifdef ORIVANE_STUB_WRITE_BLOCKS
  Block();
#endif
#ifdef ORIVANE_STUB_DRAIN_BLOCKS
  return static_cast<snd_pcm_sframes_t>(frames);
#else
  return 0;
#endif
}
int snd_pcm_recover(snd_pcm_t*, int error, int) { return error; }
int snd_pcm_drop(snd_pcm_t*) { return 0; }
int snd_pcm_drain(snd_pcm_t*) {
#ifdef ORIVANE_STUB_DRAIN_BLOCKS
  Block();
#endif
  return 0;
}
int snd_pcm_prepare(snd_pcm_t*) { return 0; }
int snd_pcm_wait(snd_pcm_t*, int) { return 1; }
snd_pcm_state_t snd_pcm_state(snd_pcm_t*) { return SND_PCM_STATE_RUNNING; }
}
