// A small menu system for the live preview's tests: a main menu that goes
// into a games menu in each way 4DOS has (called and then the menu drawn
// again, called alone, started by name, called after a cd, called after
// echo off), a menu that is not there, and a program on F1; and a tools
// menu in a folder, its name in another case.
#pragma once

#include <string_view>

namespace tolva::testing {

inline constexpr std::string_view kLiveMainMenu =
    "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\nMain Menu\r\n"
    "Games, then back\r\ncall games ^ goto menulabel\r\ng\r\n"
    "Games by call\r\ncall games\r\nc\r\n"
    "Games by name\r\ngames\r\nn\r\n"
    "Tools\r\ncd menus ^ call tools\r\nt\r\n"
    "Missing\r\ncall nowhere\r\nm\r\n"
    "Echo after\r\ncall games ^ echo Back from games\r\ne\r\n"
    "Variable\r\ncall games ^ echo got %who\r\nv\r\n"
    "Quietly\r\necho off ^ call games\r\no\r\n"
    "Help\r\nhelp.exe\r\n@59\r\n"
    "Quit\r\nquit\r\nq\r\n";
inline constexpr std::string_view kLiveGamesMenu =
    "white\r\nblack\r\nyellow\r\nred\r\nbright white\r\nred\r\n1\r\nGames Menu\r\n"
    "Doom\r\ndoom.exe\r\nd\r\nTools\r\ncd menus ^ tools\r\nt\r\nSet\r\nset who=games ^ quit\r\ns\r\n"
    "Back\r\nquit\r\nb\r\n";
inline constexpr std::string_view kLiveToolsMenu =
    "white\r\nblack\r\nyellow\r\ngreen\r\nbright white\r\ngreen\r\n1\r\nTools Menu\r\n"
    "Back\r\nquit\r\nb\r\n";

// Writes main.mnu, games.mnu and menus/Tools.MNU into a folder: a TempDir
// or a memory host.
template <class Folder>
void writeLiveMenus(Folder& folder) {
  folder.write("main.mnu", kLiveMainMenu);
  folder.write("games.mnu", kLiveGamesMenu);
  folder.write("menus/Tools.MNU", kLiveToolsMenu);
}

}  // namespace tolva::testing
