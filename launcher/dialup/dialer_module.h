#pragma once
// The dialer module: a shared library outside the launcher that dials the
// portal's access number with a modem and carries the portal's bytes over
// the serial link. The launcher loads it from its own folder by full path
// and resolves these eleven functions by name; every export is a plain C
// function.
//
// After ModuleInit the module reports to the launcher in two ways: window
// messages (WM_DIALER_PROGRESS, WM_DIALER_STATE, WM_DIALER_CONNECTED,
// WM_DIALER_DISCONNECTED) handed to `post` with the dialog's handle, and the
// two callbacks (bytes received on the serial link, status texts). Both may
// be used from any thread of the module; the launcher copies what it gets
// and handles it on its own thread.
#include <cstdint>

extern "C" {

// Received serial bytes; the answer is 0 when nobody took them (no dialog,
// or the link is not up), else 1.
typedef int (*DialerDataCallback)(const uint8_t* bytes, int count);
// A status text of the module (not terminated), code page 949.
typedef void (*DialerStatusCallback)(const char* text, int length);
// Queues a window message to the dialog with that handle; callable from any thread.
typedef void (*DialerPostFunction)(uint32_t dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

int ModuleInit(uint32_t dialog, DialerDataCallback data, DialerStatusCallback status, const char* launcherFolder,
               DialerPostFunction post);
// Starts dialling; progress and the outcome come as messages.
int DialNumber(const char* dialString, int length);
// Drops the line; WM_DIALER_DISCONNECTED follows.
int HangUp(void);
int SerialSend(const uint8_t* bytes, uint16_t length);
int GetConnectStatus(void);
int ModuleFinish(void);
// 1 shows the module's connection-status window.
int DisplayWindow(int show);
// The dial script's triggers and responses, in order; a response of
// length 0 ends the list.
int AddTrigData(const uint8_t* bytes, uint16_t length);
int AddResponseData(const uint8_t* bytes, uint16_t length);
// Nonzero when the serial port can be opened.
uint16_t GetPortOpenable(void);
int RemoveTriggerData(void);

} // extern "C"
