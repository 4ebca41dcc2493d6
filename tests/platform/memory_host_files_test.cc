// Files by host path on the memory disk: the same bytes as by DOS path, and
// the same answers as a POSIX host gives.
#include <gtest/gtest.h>

#include "platform/memory_host_files.h"

namespace tolva {
namespace {

struct MemoryHost {
  MemoryFileSystem disk;
  MemoryHostFiles files{disk};
};

TEST(MemoryHostFiles, ReadsAndWritesTheDisksFilesAndReportsCodesAsAHostDoes) {
  MemoryHost host;
  host.disk.directories.insert("sub");
  host.disk.files["sub/menu.btm"] = "program";
  ASSERT_EQ(host.files.writeWhole("/page.html", "page"), FailureCode::kNone);
  EXPECT_EQ(host.disk.files.at("page.html"), "page");
  EXPECT_EQ(host.files.readStart("./sub/../sub/menu.btm", 3).bytes, "pro");
  EXPECT_EQ(host.files.readStart("sub/menu.btm", 3).size, 7u);
  struct Case {
    std::string path;
    FailureCode read;
    FailureCode write;
  };
  const Case cases[] = {
      {"gone.btm", FailureCode::kFileNotFound, FailureCode::kNone},
      {"sub", FailureCode::kPathFileAccessError, FailureCode::kPathFileAccessError},
      {"/", FailureCode::kPathFileAccessError, FailureCode::kPathFileAccessError},
      {"page.html/x", FailureCode::kPathNotFound, FailureCode::kPathNotFound},
      {"nodir/x.html", FailureCode::kFileNotFound, FailureCode::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host.files.readStart(c.path, 10).failure, c.read);
    MemoryHost fresh;
    fresh.disk.directories.insert("sub");
    fresh.disk.files["page.html"] = "page";
    EXPECT_EQ(fresh.files.writeWhole(c.path, "x"), c.write);
  }
}

// Paths lead where a host's lead, ".." from the root staying there; a name
// in a folder is matched as DOS matches it.
TEST(MemoryHostFiles, LocatesAndFindsEntriesAsTheHostAndDosDo) {
  MemoryHost host;
  host.disk.directories = {"dos", "dos/Games"};
  host.disk.files = {{"dos/MENU.BTM", "a"}, {"dos/menu.btm", "b"}, {"dos/Games/x.exe", ""}};
  EXPECT_EQ(host.files.locate("dos/../dos/.").path, "/dos");
  EXPECT_EQ(host.files.locate("dos").kind, HostEntry::Kind::kFolder);
  EXPECT_EQ(host.files.locate("../..").path, "/");
  EXPECT_EQ(host.files.locate("dos/none").kind, HostEntry::Kind::kNothing);
  EXPECT_EQ(host.files.findEntry("/dos", "menu.btm").path, "/dos/menu.btm");
  EXPECT_EQ(host.files.findEntry("/dos", "Menu.Btm").path, "/dos/MENU.BTM");  // first in byte order
  EXPECT_EQ(host.files.findEntry("/dos", "GAMES").kind, HostEntry::Kind::kFolder);
  EXPECT_EQ(host.files.findEntry("/dos", "x.exe").kind, HostEntry::Kind::kNothing);
  EXPECT_EQ(host.files.findEntry("/dos", "games/x.exe").kind, HostEntry::Kind::kNothing);
  EXPECT_EQ(host.files.findEntry("/dos/Games", "..").path, "/dos");  // joined as it stands, as a host joins it
}

// A file's identity is the same by either name, so that the preview can
// tell a description from the page it is asked to write.
TEST(MemoryHostFiles, IdentifiesAFileAsTheDiskDoes) {
  MemoryHost host;
  host.disk.files["main.mnu"] = "";
  EXPECT_EQ(host.files.identify("./main.mnu"), host.disk.identify("MAIN.MNU"));
  EXPECT_NE(host.files.identify("main.mnu"), std::nullopt);
  EXPECT_EQ(host.files.identify("MAIN.MNU"), std::nullopt);
}

// A version is the disk's digest of the bytes: any change of them, far into
// the file at the same size too, is a new one; it is the open file's own.
TEST(MemoryHostFiles, AVersionChangesWithTheBytes) {
  MemoryHost host;
  std::string bytes(70000, 'x');
  host.disk.files["main.mnu"] = bytes;
  const std::optional<FileVersion> first = host.files.versionOf("main.mnu");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 70000u);
  EXPECT_EQ(host.files.versionOf("/main.mnu"), first);
  EXPECT_EQ(host.files.openForReading("main.mnu").file->version().version, *first);
  bytes[69000] = 'y';
  host.disk.files["main.mnu"] = bytes;
  EXPECT_NE(host.files.versionOf("main.mnu"), first);
  EXPECT_EQ(host.files.versionOf("MAIN.MNU"), std::nullopt);
  host.disk.directories.insert("games");
  EXPECT_EQ(host.files.versionOf("games"), std::nullopt);
}

}  // namespace
}  // namespace tolva
