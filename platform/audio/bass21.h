// bass21.h: the 2.1 interface of the audio library: handle types, constants, structures, exports.
//
// Both sides use it: our own library (zaudio, shipped under the file name the program expects)
// defines the exports, and the sound layer binds them by name at run time. The calling convention
// is the 2.1 one: __stdcall with undecorated export names (the .def file maps the 32-bit @N names).
#pragma once

#include <windows.h>

// Describes one binary interface for the library and its caller: integer handles, numeric
// constants, callback signatures and a single list of exports. The list is a macro that applies a
// macro passed to it to every entry, so return type, name and parameters are written once and can
// be expanded in different ways. Here it is expanded into prototypes, and an including file can
// expand it again for its own needs. Numbers, layouts and signatures have to stay as they are,
// because calls bound by name at run time get no check from the linker.
typedef unsigned long long QWORD;
// The handle names are aliases of the same 32-bit DWORD, so the compiler accepts an HSYNC where an
// HSTREAM is meant, and functions cannot be overloaded on them. In return, music, stream and
// sample channel handles go to the BASS_Channel functions without a cast.
typedef DWORD HMUSIC;
// A sample is the loaded sound, not something that plays: BASS_SampleGetChannel turns an HSAMPLE
// into an HCHANNEL, and that second handle is the one for the BASS_Channel functions.
typedef DWORD HSAMPLE;
typedef DWORD HCHANNEL;
typedef DWORD HSTREAM;
// Comes from BASS_RecordStart. BASS_RecordFree takes no handle, so a single recording is addressed
// through the BASS_Channel functions, which accept this value as a plain DWORD.
typedef DWORD HRECORD;
// Belongs to the channel it was set on: BASS_ChannelRemoveSync needs both values, so a caller has
// to keep the channel handle beside this one. HDSP and its remove call work the same way.
typedef DWORD HSYNC;
typedef DWORD HDSP;
// The parameter calls take this handle alone, while BASS_ChannelRemoveFX wants the channel as
// well.
typedef DWORD HFX;

// Error codes returned by BASS_ErrorGetCode.
enum : DWORD {
  // The values are part of the interface and have gaps, such as 4 and 10 to 13, so do not renumber
  // them or use them as an index into a dense table. The enum is unscoped with DWORD beneath, so a
  // name can be returned or compared as a DWORD without a cast.
  BASS_OK = 0,
  BASS_ERROR_MEM = 1,
  BASS_ERROR_FILEOPEN = 2,
  BASS_ERROR_DRIVER = 3,
  BASS_ERROR_HANDLE = 5,
  BASS_ERROR_FORMAT = 6,
  BASS_ERROR_POSITION = 7,
  BASS_ERROR_INIT = 8,
  BASS_ERROR_START = 9,
  BASS_ERROR_ALREADY = 14,
  BASS_ERROR_NOPAUSE = 16,
  BASS_ERROR_NOCHAN = 18,
  BASS_ERROR_ILLTYPE = 19,
  BASS_ERROR_ILLPARAM = 20,
  BASS_ERROR_NO3D = 21,
  BASS_ERROR_DEVICE = 23,
  BASS_ERROR_NOPLAY = 24,
  BASS_ERROR_FREQ = 25,
  BASS_ERROR_NOTFILE = 27,
  BASS_ERROR_NOTAVAIL = 37,
  BASS_ERROR_DECODE = 38,
  BASS_ERROR_FILEFORM = 41,
  // All bits set, which reads as -1 through a signed int. It fits because the enum's underlying
  // type is the unsigned DWORD.
  BASS_ERROR_UNKNOWN = 0xFFFFFFFFu,
};

// BASS_GetVersion: low word major, high word minor.
#define BASSVERSION 0x10002

// BASS_Init flags.
#define BASS_DEVICE_8BITS 1
// Device flags are single bits to be joined with |, for example 2 | 4 = 6 for mono with 3D.
#define BASS_DEVICE_MONO 2
#define BASS_DEVICE_3D 4

// BASS_SetConfig options.
#define BASS_CONFIG_GVOL_SAMPLE 4
// Option numbers, not bits: BASS_SetConfig takes one per call. Joining them goes wrong silently,
// since 4 | 5 is 5 and names only the stream option.
#define BASS_CONFIG_GVOL_STREAM 5

// Sample and stream flags.
#define BASS_SAMPLE_8BITS 1
// From here to BASS_SAMPLE_SOFTWARE each value is one bit, so a looping mono sample is 2 | 4 = 6.
#define BASS_SAMPLE_MONO 2
#define BASS_SAMPLE_LOOP 4
// Do not mix this with BASS_DEVICE_3D: the device flag is 4, which among the sample flags means
// BASS_SAMPLE_LOOP. The 8-bit and mono flags do have equal values in both sets.
#define BASS_SAMPLE_3D 8
#define BASS_SAMPLE_SOFTWARE 16
// The three OVER values share a two-bit field and are alternatives: 0x10000 | 0x20000 gives
// 0x30000, which is BASS_SAMPLE_OVER_DIST. To read the choice, mask with 0x30000 and compare,
// because testing for the OVER_VOL bit alone also succeeds for OVER_DIST.
#define BASS_SAMPLE_OVER_VOL 0x10000
#define BASS_SAMPLE_OVER_POS 0x20000
#define BASS_SAMPLE_OVER_DIST 0x30000
// A single bit above the OVER field, so it joins the other flags without overlap: with
// BASS_SAMPLE_LOOP it makes 0x200004.
#define BASS_STREAM_DECODE 0x200000

// BASS_ChannelIsActive results.
#define BASS_ACTIVE_STOPPED 0
// States to compare with ==, not bits: PAUSED (3) contains the bits of both PLAYING (1) and
// STALLED (2). A bare truth test of the result tells only that the channel is not stopped, so it
// also accepts a paused one.
#define BASS_ACTIVE_PLAYING 1
#define BASS_ACTIVE_STALLED 2
#define BASS_ACTIVE_PAUSED 3

// 3D channel modes.
#define BASS_3DMODE_NORMAL 0
// Modes are alternatives too. Zero is the normal mode, so a zeroed variable does not mean that 3D
// is off; that is 2.
#define BASS_3DMODE_RELATIVE 1
#define BASS_3DMODE_OFF 2

// Sync types.
#define BASS_SYNC_END 2

// Passed by pointer between separately built modules, so both must agree on the layout: three
// 4-byte floats in the order x, y, z, 12 bytes without padding.
struct BASS_3DVECTOR {
  float x, y, z;
};

// Structures of calls that the library does not offer; only pointers to them pass.
struct BASS_INFO;
// Only declared, like its neighbours, so sizeof, a local variable or access to a member does not
// compile with this header alone.
struct BASS_SAMPLE;
struct BASS_CHANNELINFO;
struct BASS_RECORDINFO;

// A function type, not a pointer type, which is why the exports spell STREAMPROC *. CALLBACK is
// __stdcall on 32-bit Windows, where the callee removes the arguments, so a callback built with
// the default convention would unbalance the stack. The user value is a DWORD and cannot hold a
// 64-bit pointer; an index or id fits.
typedef DWORD(CALLBACK STREAMPROC)(HSTREAM handle, void* buffer, DWORD length, DWORD user);
typedef void(CALLBACK STREAMFILEPROC)(DWORD action, DWORD param1, DWORD param2, DWORD user);
// The data is const, so it may be read or copied but not changed. No stream handle is passed, so a
// function shared by several downloads has to tell them apart by the user value.
typedef void(CALLBACK DOWNLOADPROC)(const void* buffer, DWORD length, DWORD user);
// Receives both the sync and its channel, so one function can serve several syncs.
typedef void(CALLBACK SYNCPROC)(HSYNC handle, DWORD channel, DWORD data, DWORD user);
// The buffer is writable and nothing is returned: the callback changes the data in place and has
// no means to report another length.
typedef void(CALLBACK DSPPROC)(HDSP handle, DWORD channel, void* buffer, DWORD length, DWORD user);
// The BOOL result tells the library whether to go on recording; FALSE ends it.
typedef BOOL(CALLBACK RECORDPROC)(HRECORD handle, void* buffer, DWORD length, DWORD user);

// The exports, in the order the sound layer binds them. BASS_FUNCTIONS(X) expands
// X(return type, name, parameter list) once per export.
#define BASS_FUNCTIONS(X)                                                                                  \
  X(DWORD, BASS_SetConfig, (DWORD option, DWORD value))                                                    \
  X(DWORD, BASS_GetConfig, (DWORD option))                                                                 \
  X(DWORD, BASS_GetVersion, ())                                                                            \
  X(char*, BASS_GetDeviceDescription, (DWORD device))                                                      \
  X(DWORD, BASS_ErrorGetCode, ())                                                                          \
  X(BOOL, BASS_Init, (int device, DWORD freq, DWORD flags, HWND win, GUID* clsid))                         \
  X(BOOL, BASS_SetDevice, (DWORD device))                                                                  \
  X(DWORD, BASS_GetDevice, ())                                                                             \
  X(BOOL, BASS_Free, ())                                                                                   \
  X(void*, BASS_GetDSoundObject, (DWORD object))                                                           \
  X(BOOL, BASS_GetInfo, (BASS_INFO * info))                                                                \
  X(BOOL, BASS_Update, ())                                                                                 \
  X(float, BASS_GetCPU, ())                                                                                \
  X(BOOL, BASS_Start, ())                                                                                  \
  X(BOOL, BASS_Stop, ())                                                                                   \
  X(BOOL, BASS_Pause, ())                                                                                  \
  X(BOOL, BASS_SetVolume, (DWORD volume))                                                                  \
  X(DWORD, BASS_GetVolume, ())                                                                             \
  X(BOOL, BASS_Set3DFactors, (float distf, float rollf, float doppf))                                      \
  X(BOOL, BASS_Get3DFactors, (float* distf, float* rollf, float* doppf))                                   \
  X(BOOL, BASS_Set3DPosition,                                                                              \
    (const BASS_3DVECTOR* pos, const BASS_3DVECTOR* vel, const BASS_3DVECTOR* front,                       \
     const BASS_3DVECTOR* top))                                                                            \
  X(BOOL, BASS_Get3DPosition,                                                                              \
    (BASS_3DVECTOR * pos, BASS_3DVECTOR * vel, BASS_3DVECTOR * front, BASS_3DVECTOR * top))                \
  X(void, BASS_Apply3D, ())                                                                                \
  X(BOOL, BASS_SetEAXParameters, (int env, float vol, float decay, float damp))                            \
  X(BOOL, BASS_GetEAXParameters, (DWORD * env, float* vol, float* decay, float* damp))                     \
  X(HMUSIC, BASS_MusicLoad, (BOOL mem, void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq))   \
  X(void, BASS_MusicFree, (HMUSIC handle))                                                                 \
  X(char*, BASS_MusicGetName, (HMUSIC handle))                                                             \
  X(DWORD, BASS_MusicGetLength, (HMUSIC handle, BOOL playlen))                                             \
  X(BOOL, BASS_MusicSetAttribute, (HMUSIC handle, DWORD attrib, DWORD value))                              \
  X(DWORD, BASS_MusicGetAttribute, (HMUSIC handle, DWORD attrib))                                          \
  X(HSAMPLE, BASS_SampleLoad, (BOOL mem, void* file, DWORD offset, DWORD length, DWORD max, DWORD flags))  \
  X(void*, BASS_SampleCreate, (DWORD length, DWORD freq, DWORD max, DWORD flags))                          \
  X(HSAMPLE, BASS_SampleCreateDone, ())                                                                    \
  X(void, BASS_SampleFree, (HSAMPLE handle))                                                               \
  X(BOOL, BASS_SampleGetInfo, (HSAMPLE handle, BASS_SAMPLE * info))                                        \
  X(BOOL, BASS_SampleSetInfo, (HSAMPLE handle, BASS_SAMPLE * info))                                        \
  X(HCHANNEL, BASS_SampleGetChannel, (HSAMPLE handle, BOOL onlynew))                                       \
  X(BOOL, BASS_SampleStop, (HSAMPLE handle))                                                               \
  X(HSTREAM, BASS_StreamCreate, (DWORD freq, DWORD chans, DWORD flags, STREAMPROC * proc, DWORD user))     \
  X(HSTREAM, BASS_StreamCreateFile, (BOOL mem, void* file, DWORD offset, DWORD length, DWORD flags))       \
  X(HSTREAM, BASS_StreamCreateURL, (char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, DWORD user)) \
  X(HSTREAM, BASS_StreamCreateFileUser, (BOOL buffered, DWORD flags, STREAMFILEPROC * proc, DWORD user))   \
  X(void, BASS_StreamFree, (HSTREAM handle))                                                               \
  X(QWORD, BASS_StreamGetLength, (HSTREAM handle))                                                         \
  X(char*, BASS_StreamGetTags, (HSTREAM handle, DWORD tags))                                               \
  X(DWORD, BASS_StreamGetFilePosition, (HSTREAM handle, DWORD mode))                                       \
  X(char*, BASS_RecordGetDeviceDescription, (DWORD device))                                                \
  X(BOOL, BASS_RecordInit, (int device))                                                                   \
  X(BOOL, BASS_RecordSetDevice, (DWORD device))                                                            \
  X(DWORD, BASS_RecordGetDevice, ())                                                                       \
  X(BOOL, BASS_RecordFree, ())                                                                             \
  X(BOOL, BASS_RecordGetInfo, (BASS_RECORDINFO * info))                                                    \
  X(char*, BASS_RecordGetInputName, (int input))                                                           \
  X(BOOL, BASS_RecordSetInput, (int input, DWORD setting))                                                 \
  X(DWORD, BASS_RecordGetInput, (int input))                                                               \
  X(HRECORD, BASS_RecordStart, (DWORD freq, DWORD chans, DWORD flags, RECORDPROC * proc, DWORD user))      \
  X(float, BASS_ChannelBytes2Seconds, (DWORD handle, QWORD pos))                                           \
  X(QWORD, BASS_ChannelSeconds2Bytes, (DWORD handle, float pos))                                           \
  X(DWORD, BASS_ChannelGetDevice, (DWORD handle))                                                          \
  X(DWORD, BASS_ChannelIsActive, (DWORD handle))                                                           \
  X(BOOL, BASS_ChannelGetInfo, (DWORD handle, BASS_CHANNELINFO * info))                                    \
  X(BOOL, BASS_ChannelSetFlags, (DWORD handle, DWORD flags))                                               \
  X(BOOL, BASS_ChannelPreBuf, (DWORD handle))                                                              \
  X(BOOL, BASS_ChannelPlay, (DWORD handle, BOOL restart))                                                  \
  X(BOOL, BASS_ChannelStop, (DWORD handle))                                                                \
  X(BOOL, BASS_ChannelPause, (DWORD handle))                                                               \
  X(BOOL, BASS_ChannelSetAttributes, (DWORD handle, int freq, int volume, int pan))                        \
  X(BOOL, BASS_ChannelGetAttributes, (DWORD handle, DWORD * freq, DWORD * volume, int* pan))               \
  X(BOOL, BASS_ChannelSlideAttributes, (DWORD handle, int freq, int volume, int pan, DWORD time))          \
  X(DWORD, BASS_ChannelIsSliding, (DWORD handle))                                                          \
  X(BOOL, BASS_ChannelSet3DAttributes,                                                                     \
    (DWORD handle, int mode, float min, float max, int iangle, int oangle, int outvol))                    \
  X(BOOL, BASS_ChannelGet3DAttributes,                                                                     \
    (DWORD handle, DWORD * mode, float* min, float* max, DWORD* iangle, DWORD* oangle, DWORD* outvol))     \
  X(BOOL, BASS_ChannelSet3DPosition,                                                                       \
    (DWORD handle, const BASS_3DVECTOR* pos, const BASS_3DVECTOR* orient, const BASS_3DVECTOR* vel))       \
  X(BOOL, BASS_ChannelGet3DPosition,                                                                       \
    (DWORD handle, BASS_3DVECTOR * pos, BASS_3DVECTOR * orient, BASS_3DVECTOR * vel))                      \
  X(BOOL, BASS_ChannelSetPosition, (DWORD handle, QWORD pos))                                              \
  X(QWORD, BASS_ChannelGetPosition, (DWORD handle))                                                        \
  X(DWORD, BASS_ChannelGetLevel, (DWORD handle))                                                           \
  X(DWORD, BASS_ChannelGetData, (DWORD handle, void* buffer, DWORD length))                                \
  X(HSYNC, BASS_ChannelSetSync, (DWORD handle, DWORD type, QWORD param, SYNCPROC * proc, DWORD user))      \
  X(BOOL, BASS_ChannelRemoveSync, (DWORD handle, HSYNC sync))                                              \
  X(HDSP, BASS_ChannelSetDSP, (DWORD handle, DSPPROC * proc, DWORD user, int priority))                    \
  X(BOOL, BASS_ChannelRemoveDSP, (DWORD handle, HDSP dsp))                                                 \
  X(HFX, BASS_ChannelSetFX, (DWORD handle, DWORD type, int priority))                                      \
  X(BOOL, BASS_ChannelRemoveFX, (DWORD handle, HFX fx))                                                    \
  X(BOOL, BASS_ChannelSetEAXMix, (DWORD handle, float mix))                                                \
  X(BOOL, BASS_ChannelGetEAXMix, (DWORD handle, float* mix))                                               \
  X(BOOL, BASS_ChannelSetLink, (DWORD handle, DWORD chan))                                                 \
  X(BOOL, BASS_ChannelRemoveLink, (DWORD handle, DWORD chan))                                              \
  X(BOOL, BASS_FXSetParameters, (HFX handle, void* par))                                                   \
  X(BOOL, BASS_FXGetParameters, (HFX handle, void* par))

// The parameter list arrives with its own parentheses, which keep its commas from splitting the
// macro arguments: the BASS_GetConfig entry becomes DWORD WINAPI BASS_GetConfig(DWORD option); and
// the semicolon comes from here, as the list has no separators.
#define BASS_DECLARE_EXPORT(ret, name, params) ret WINAPI name params;
extern "C" {
// C linkage keeps C++ mangling out of the names, so a lookup by plain name can work. These are
// declarations only: a file that binds at run time needs no import library as long as it does not
// use these names directly. A definition that sees this header and differs from its entry in type
// fails to compile, so change the entry and the definition together.
BASS_FUNCTIONS(BASS_DECLARE_EXPORT)
}
#undef BASS_DECLARE_EXPORT
