#include "project/file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Every name in the folder with what it holds ("(folder)" for a folder).
std::map<std::string, std::string> folderContents(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir)) {
    contents[entry.path().filename()] = entry.is_directory() ? "(folder)" : testing::readFile(entry.path());
  }
  return contents;
}

// An earlier set: a result file and a project, and an ids file the new set
// no longer has.
struct EarlierSet {
  testing::TempDir dir;
  EarlierSet() {
    testing::writeFile(dir.file("p.out"), "earlier out");
    testing::writeFile(dir.file("p.qv"), "earlier project");
    testing::writeFile(dir.file("p-ids.csv"), "earlier ids");
  }
};

TEST(FileSet, PutsEveryFileInPlaceOrNone) {
  struct Case {
    const char* what;
    bool blocked;  // a folder stands at the name of the set's last file
  };
  for (const Case c : {Case{"all in place", false}, Case{"the last rename fails", true}}) {
    EarlierSet earlier;
    const testing::TempDir& dir = earlier.dir;
    if (c.blocked) {
      fs::create_directory(dir.file("p.txt"));
      testing::writeFile(dir.file("p.txt/inside"), "");
    }
    const auto before = folderContents(dir.path());

    std::string failure;
    bool committed = false;
    {
      AtomicFile out(dir.file("p.out"), false), added(dir.file("p-new.csv"), false),
          project(dir.file("p.qv"), false), list(dir.file("p.txt"), false);
      out.stream() << "new out";
      added.stream() << "new csv";
      project.stream() << "new project";
      list.stream() << "new list";
      AtomicFile* files[] = {&out, &added, &project, &list};
      const fs::path removed[] = {dir.file("p-ids.csv")};
      committed = commitFileSet(files, removed, fileSetJournalOf(dir.file("p.qv")), failure);
    }

    EXPECT_EQ(committed, !c.blocked) << c.what;
    if (c.blocked) {
      EXPECT_EQ(folderContents(dir.path()), before) << c.what;
      EXPECT_EQ(failure, fs::absolute(dir.file("p.txt")).string() + ": a folder is in the way") << c.what;
    } else {
      const std::map<std::string, std::string> after = {
          {"p.out", "new out"}, {"p-new.csv", "new csv"}, {"p.qv", "new project"}, {"p.txt", "new list"}};
      EXPECT_EQ(folderContents(dir.path()), after) << c.what;
    }
  }
}

// A run killed after it renamed some of its files: the journal and the
// second names are there, and the next run puts the earlier set back.
TEST(FileSet, TheNextRunMendsASetThatAKillInterrupted) {
  EarlierSet earlier;
  const testing::TempDir& dir = earlier.dir;
  const auto before = folderContents(dir.path());
  const std::string out = fs::absolute(dir.file("p.out")), added = fs::absolute(dir.file("p-new.csv")),
                    ids = fs::absolute(dir.file("p-ids.csv")), project = fs::absolute(dir.file("p.qv"));
  testing::writeFile(dir.file(".p.qv.commit"), "1 " + std::to_string(ids.size()) + " " + ids + "\n" + "1 " +
                                                   std::to_string(out.size()) + " " + out + "\n" + "0 " +
                                                   std::to_string(added.size()) + " " + added + "\n" + "1 " +
                                                   std::to_string(project.size()) + " " + project + "\n");
  // The ids file went, the result file and the new file were renamed into
  // place, and the project was not reached.
  for (const char* name : {"p-ids.csv", "p.out", "p.qv"}) {
    fs::create_hard_link(dir.file(name), dir.file("." + std::string(name) + ".old"));
  }
  fs::remove(dir.file("p-ids.csv"));
  fs::remove(dir.file("p.out"));
  testing::writeFile(dir.file("p.out"), "new out");
  testing::writeFile(dir.file("p-new.csv"), "new csv");

  EXPECT_TRUE(mendInterruptedFileSet(fileSetJournalOf(dir.file("p.qv"))));
  EXPECT_EQ(folderContents(dir.path()), before);
  EXPECT_FALSE(mendInterruptedFileSet(fileSetJournalOf(dir.file("p.qv"))));
}

}  // namespace
}  // namespace marlowen
