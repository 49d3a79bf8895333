// Where an installed game finds its packaged files: beside its own program, along the relative paths its
// install rules chose, so a tree that is moved, unpacked elsewhere or installed under another prefix still
// finds them from any working folder.
#pragma once

#include <filesystem>
#include <string>

namespace zx::InstallLayout {

// The reverse-DNS id that names the desktop entry, the icon and the store metadata.
const char* AppId();

// The running program's file; empty when the system does not say.
std::filesystem::path ProgramFile();

// The path from the program's folder to the packaged data, as the install rules laid them out.
const char* DataFromProgramFolder();
// The packaged data folder of the tree this program file was installed in, or empty when it has none
// (a program run from its build folder).
std::string DataDirOf(const std::filesystem::path& program);
// The same for this program, looked up once.
const std::string& InstalledDataDir();

// The game's icon file in this program's installed tree, or empty (the desktop then looks the id up in its
// icon theme).
const std::string& InstalledIcon();

}  // namespace zx::InstallLayout
