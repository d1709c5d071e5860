// A stand-in audio library for the sound layer's tests. It offers only the calls the layer makes,
// writes one line per call with its arguments to the file named by FAKE_BASS_TRACE, and answers
// as the environment says: FAKE_BASS_INIT ("1", "0", or a list such as "0,1" taken in turn, the
// last one repeating), FAKE_BASS_ERROR (the error code) and FAKE_BASS_VOLUME (the output volume).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "bass21.h"

namespace {

// Reads the process environment through the Windows call, since a value set with
// SetEnvironmentVariableA does not reach the copy that getenv reads.
std::string Env(const char* name, const char* fallback) {
  char value[256];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  // On success n is the length without the null; when the buffer is too small it is the size
  // needed, so n of 256 or more means nothing usable was written. An unset or empty variable gives
  // 0 and also takes the fallback.
  return n > 0 && n < sizeof value ? std::string(value) : std::string(fallback);
}

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Trace(const char* format, ...) {
  const std::string path = Env("FAKE_BASS_TRACE", "");
  // Opened for appending and closed again within each call, so a test can read and delete the
  // trace between two calls and the next call starts a new file.
  FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  if (!f) {
    return;
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  std::fclose(f);
}

// Counts the starts tried since this library was loaded; it selects the answer in FAKE_BASS_INIT.
int g_initCalls = 0;
// One counter serves samples, streams, channels and syncs, so no two of them share a number and a
// trace line names exactly one object. It starts above 0, which the load calls return for failure.
DWORD g_nextHandle = 100;
std::set<DWORD> g_playing;

}  // namespace

extern "C" {

DWORD WINAPI BASS_SetConfig(DWORD option, DWORD value) {
  Trace("BASS_SetConfig %lu %lu", option, value);
  return value;
}

BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND, GUID*) {
  Trace("BASS_Init %d %lu %lu", device, freq, flags);
  const std::string answers = Env("FAKE_BASS_INIT", "1");
  size_t at = 0;
  // Skips one comma for each earlier start and stops at the last entry. With "0,1" the first call
  // reads index 0, the second moves to index 2, and a third finds no further comma and reads index
  // 2 again.
  for (int i = 0; i < g_initCalls && answers.find(',', at) != std::string::npos; ++i) {
    at = answers.find(',', at) + 1;
  }
  ++g_initCalls;
  return answers[at] == '1';
}

DWORD WINAPI BASS_ErrorGetCode() {
  Trace("BASS_ErrorGetCode");
  return std::strtoul(Env("FAKE_BASS_ERROR", "0").c_str(), nullptr, 10);
}

BOOL WINAPI BASS_Start() {
  Trace("BASS_Start");
  return TRUE;
}

DWORD WINAPI BASS_GetVolume() {
  Trace("BASS_GetVolume");
  return std::strtoul(Env("FAKE_BASS_VOLUME", "37").c_str(), nullptr, 10);
}

// Leaves the answer of BASS_GetVolume alone, which comes from the environment, so a restored
// volume shows only in the trace.
BOOL WINAPI BASS_SetVolume(DWORD volume) {
  Trace("BASS_SetVolume %lu", volume);
  return TRUE;
}

BOOL WINAPI BASS_Set3DFactors(float distf, float rollf, float doppf) {
  Trace("BASS_Set3DFactors %g %g %g", distf, rollf, doppf);
  return TRUE;
}

void WINAPI BASS_Apply3D() {
  Trace("BASS_Apply3D");
}

HSAMPLE WINAPI BASS_SampleLoad(BOOL mem, void*, DWORD offset, DWORD length, DWORD max, DWORD flags) {
  Trace("BASS_SampleLoad %d %lu %lu %lu %lu", mem, offset, length, max, flags);
  // Only an empty memory block is refused, and it uses up no handle; a load by file name succeeds
  // without the file being looked at.
  return mem && length == 0 ? 0 : g_nextHandle++;
}

HSTREAM WINAPI BASS_StreamCreateFile(BOOL mem, void*, DWORD offset, DWORD length, DWORD flags) {
  Trace("BASS_StreamCreateFile %d %lu %lu %lu", mem, offset, length, flags);
  return mem && length == 0 ? 0 : g_nextHandle++;
}

HCHANNEL WINAPI BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  Trace("BASS_SampleGetChannel %lu %d", handle, onlynew);
  // A new number on each call, whatever onlynew says, so a sample played again after a stop gets a
  // different channel.
  return g_nextHandle++;
}

DWORD WINAPI BASS_ChannelIsActive(DWORD handle) {
  Trace("BASS_ChannelIsActive %lu", handle);
  // A handle never played, 0 included, counts as stopped. A paused one still counts as playing,
  // because BASS_ChannelPause does not touch g_playing.
  return g_playing.count(handle) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart) {
  Trace("BASS_ChannelPlay %lu %d", handle, restart);
  g_playing.insert(handle);
  return TRUE;
}

BOOL WINAPI BASS_ChannelSetFlags(DWORD handle, DWORD flags) {
  Trace("BASS_ChannelSetFlags %lu %lu", handle, flags);
  return TRUE;
}

BOOL WINAPI BASS_ChannelPause(DWORD handle) {
  Trace("BASS_ChannelPause %lu", handle);
  return TRUE;
}

BOOL WINAPI BASS_ChannelStop(DWORD handle) {
  Trace("BASS_ChannelStop %lu", handle);
  g_playing.erase(handle);
  return TRUE;
}

BOOL WINAPI BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  Trace("BASS_ChannelSetAttributes %lu %d %d %d", handle, freq, volume, pan);
  return TRUE;
}

BOOL WINAPI BASS_ChannelSet3DAttributes(DWORD handle, int mode, float min, float max, int iangle, int oangle,
                                        int outvol) {
  Trace("BASS_ChannelSet3DAttributes %lu %d %g %g %d %d %d", handle, mode, min, max, iangle, oangle, outvol);
  return TRUE;
}

BOOL WINAPI BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* pos, const BASS_3DVECTOR* orient,
                                      const BASS_3DVECTOR* vel) {
  // Orientation is reduced to given or "-", while pos and vel are read without a check and must
  // not be null.
  Trace("BASS_ChannelSet3DPosition %lu %g %g %g %s %g %g %g", handle, pos->x, pos->y, pos->z,
        orient ? "orient" : "-", vel->x, vel->y, vel->z);
  return TRUE;
}

// The callback is neither kept nor called; a test can see only that a sync was asked for.
HSYNC WINAPI BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC*, DWORD user) {
  Trace("BASS_ChannelSetSync %lu %lu %llu %lu", handle, type, param, user);
  return g_nextHandle++;
}

BOOL WINAPI BASS_SampleStop(HSAMPLE handle) {
  Trace("BASS_SampleStop %lu", handle);
  return TRUE;
}

void WINAPI BASS_SampleFree(HSAMPLE handle) {
  Trace("BASS_SampleFree %lu", handle);
}

void WINAPI BASS_StreamFree(HSTREAM handle) {
  Trace("BASS_StreamFree %lu", handle);
}

BOOL WINAPI BASS_Stop() {
  Trace("BASS_Stop");
  return TRUE;
}

BOOL WINAPI BASS_Free() {
  Trace("BASS_Free");
  return TRUE;
}

}  // extern "C"
