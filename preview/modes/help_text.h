// What tolva-preview --help prints after the usage lines: each mode and
// option in a line or two, and where the whole story is told.
#pragma once

#include <string_view>

namespace tolva::preview {

// The adjacent literals join into one string, so each line must carry its own \n; without it two
// lines of help run together. The first \n leaves a blank line after the usage lines, and the last
// ends the output on a fresh line. Descriptions start after 24 characters, and the longest line is
// 79, so the text fits an 80-column terminal; a new entry has 55 characters a line to keep to
// that. A name too long for its column, as --to-description with its two files, puts its
// description on the next line. Being inline, it is one object however many sources include it.
inline constexpr std::string_view kPreviewHelp =
    "\n"
    "tolva-preview shows what a menu does in 4DOS: the 80x25 screen it draws,\n"
    "what each key runs and where 4DOS goes then, and a warning wherever 4DOS\n"
    "will not do what the menu says. FILE is a batch program (main.btm) or a\n"
    "description (main, main.mnu), compiled as tolva compiles it; nothing is\n"
    "written but what an option names.\n"
    "\n"
    "Modes:\n"
    "  FILE                  the screen, and the warnings on standard error\n"
    "  --live FILE           run the menu on the terminal key by key, into the menus\n"
    "                        it starts; Ctrl-Space leaves\n"
    "  --tree FILE           every menu FILE leads to, key by key, with warnings\n"
    "  --to-description OUT.mnu FILE.btm\n"
    "                        write the description the program was written from\n"
    "\n"
    "Options:\n"
    "  --key K               press K (a, @59, F1, Esc, Ctrl-A, ...) and say what\n"
    "                        4DOS does; given again, the next key goes on\n"
    "  --keys                each key, what it runs and where 4DOS is afterwards\n"
    "  --text                the screen as plain text (else colour on a terminal)\n"
    "  --html OUT.html       write the screen, the keys and the warnings as a page\n"
    "  --echo on|off         batch echo at the start (off: as from a batch file)\n"
    "  --strict              exit 2 when there is a warning\n"
    "  --allow CODE          leave out the warnings of this code (see the manual)\n"
    "  --watch               draw again each time FILE changes; q or Ctrl-C ends it\n"
    "  --drive L=DIR         the folder DIR is DOS drive L:, where programs are\n"
    "                        looked up (C=DIR)\n"
    "  --path DOSPATH        the DOS machine's PATH, for programs named bare\n"
    "  --draft               with --to-description: a draft of a program tolva did\n"
    "                        not write, from what it shows and runs\n"
    "  --force               with --to-description: write over another OUT.mnu\n"
    "\n"
    "Exit status: 0 shown; 1 nothing could be shown (the reason is on standard\n"
    "error); 2 a warning, with --strict. The manual, tolva-preview(1), tells\n"
    "each mode and every warning code with its fix; docs/preview.md the same.\n";

}  // namespace tolva::preview
