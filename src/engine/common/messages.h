// The system's common voice: message boxes, existence checks, deletions that may end the program,
// the retrying create and open probes, bulk deletion by mask, directory paths and starting programs.
// Texts are Windows-1250; "\r" in a message is one carriage return.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace zorw {

void InfoBox(const std::string& text, const std::string& caption = "");
// Three beeps 500 ms apart, then a warning box.
void WarnBox(const std::string& text, const std::string& caption = "");
bool AskYesNo(const std::string& text, const std::string& caption = "");
// Yes -> true, No -> false, Cancel -> the program ends at once.
bool AskYesNoHalt(const std::string& text);
// Code 0: nothing. Otherwise the box "Chyba: {code}   - Program bude ukoncen" and the program ends.
void FatalCode(int code, const std::string& text);
// Ends the program at once (through the message port).
[[noreturn]] void EndProgram(int code = 1);

bool FileExistsQuiet(const std::string& path);
bool FileFound(const std::string& path);
bool DriveReady(char letter);
bool DriveFound(const std::string& path);
bool DirExistsQuiet(const std::string& path);
bool DirFound(const std::string& path);

int DeleteFileQuiet(const std::string& path);
void DeleteFileOrHalt(const std::string& path);
int RenameFileOver(const std::string& old_path, const std::string& new_path);
bool ProbeCreate(const std::string& path);
bool ProbeOpen(const std::string& path);
void PurgeFiles(const std::string& mask);
void PurgeOlderFiles(const std::string& mask);
void MakeDirPath(const std::string& path);
void EnterDirPath(const std::string& path);
int64_t DiskFreeBytes(char letter);
int64_t FileSizeOf(const std::string& path);
uint32_t FileAttrOf(const std::string& path);
FileStamp FileTimeOf(const std::string& path);
char FirstChar(const std::string& text);
std::string WindowsDir();
int ScreenDpi();
// The screen's pixels per logical inch as the windowed program reports it (96 until set).
void SetScreenDpi(int dpi);
// Synthetic key events and closing other programs' windows do nothing on Linux.
void PressKey(int virtual_key, bool release);
void Pause(int milliseconds);

int RunProgram(const std::string& program, const std::string& parameter, bool wait);
bool ShellOpen(const std::string& path, int* code, bool show);
void CloseWindowByTitle(const std::string& title);

// A path's first character upper-cased (a-z only), as messages show paths.
std::string ShownPath(const std::string& path);

}  // namespace zorw
