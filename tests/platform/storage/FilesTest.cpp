/*
 * Exercises the file helpers against the real file system, mostly inside a temporary folder made
 * by the test itself. The usual path is to write through WriteAllBytes, read the bytes back, then
 * look at the folder's entries to see that nothing else was left there. Error texts are part of
 * what is checked, many of them word for word, so rewording a message means changing the
 * expectation here. One test turns on a process-wide failure hook through a scope object, and
 * others fork children to get a second lock holder or a process id that is no longer alive.
 */
#include "platform/storage/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/storage/TestTempDir.h"
#include "platform/storage/Unprivileged.h"

namespace files = eng::files;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// failed read is therefore recorded and the caller goes on with whatever bytes it got.
std::vector<uint8_t> ReadBack(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(files::ReadAllBytes(path, bytes, error)) << error;
  return bytes;
}

// Restores the hook even when an assertion ends the test early.
struct FailBeforeRenameScope {
  // The hook is a global flag, and the destructor sets it to false rather than to its earlier
  // value, so these scopes must not be nested.
  FailBeforeRenameScope() { files::testing::FailBeforeRename = true; }
  ~FailBeforeRenameScope() { files::testing::FailBeforeRename = false; }
};

}  // namespace

TEST(FilesTest, WriteThenReadGivesTheSameBytesIncludingZerosAndEmptyFiles) {
  bctest::TempDir dir;
  std::string path = dir / "save.bin";
  std::string error;
  // Zeros at the start, middle and end would expose any step that treats the data as a C string.
  std::vector<uint8_t> data = {0, 1, 2, 0, 255, 0};
  ASSERT_TRUE(files::WriteAllBytes(path, data, error)) << error;
  EXPECT_EQ(ReadBack(path), data);

  ASSERT_TRUE(files::WriteAllBytes(path, Bytes("shorter"), error)) << error;
  EXPECT_EQ(ReadBack(path), Bytes("shorter"));

  // A null pointer is accepted with a length of 0, and the seven bytes from the previous write
  // must be gone.
  ASSERT_TRUE(files::WriteAllBytes(path, nullptr, 0, error)) << error;
  EXPECT_TRUE(ReadBack(path).empty());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.bin"});
}

TEST(FilesTest, ReplacingAFileKeepsItsPermissions) {
  bctest::TempDir dir;
  std::string path = dir / "private.txt";
  std::string error;
  ASSERT_TRUE(files::WriteAllBytes(path, Bytes("a"), error));
  // The mode is changed between the writes, so the second one has to carry it over to the file
  // that takes the old one's place.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(files::WriteAllBytes(path, Bytes("b"), error));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilesTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
  bctest::TempDir dir;
  std::string path = dir / "progress.dat";
  std::string error;
  std::vector<uint8_t> old(100000);
  // The pattern gives the old contents a recognisable value at each position, so a lost, shifted
  // or overwritten part would fail the comparison below.
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(files::WriteAllBytes(path, old, error)) << error;

  {
    FailBeforeRenameScope fail;
    EXPECT_FALSE(files::WriteAllBytes(path, Bytes("new contents"), error));
    // The message has to name the path the caller asked for, not that of a temporary.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A file that did not exist before is not created half-way either.
    EXPECT_FALSE(files::WriteAllBytes(dir / "fresh.dat", Bytes("x"), error));
  }
  EXPECT_EQ(ReadBack(path), old);
  // One listing proves two things: no temporary remains, and fresh.dat was not created.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"progress.dat"});
}

TEST(FilesTest, WritingWhereThereIsNoFolderSaysSo) {
  bctest::TempDir dir;
  std::string error;
  EXPECT_FALSE(files::WriteAllBytes(dir / "missing/file.txt", Bytes("x"), error));
  // The slash binds tighter than the plus, so each dir / name becomes a path before the message is
  // put together.
  EXPECT_EQ(error, "cannot write " + dir / "missing/file.txt" + ": the folder " + dir / "missing" + " does not exist");

  // Here the parent exists but is a plain file, which needs a different message from a missing
  // folder.
  ASSERT_TRUE(files::WriteAllBytes(dir / "plain", Bytes("x"), error));
  EXPECT_FALSE(files::WriteAllBytes(dir / "plain/file.txt", Bytes("x"), error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;

  ASSERT_TRUE(files::CreateDirectory(dir / "sub", error));
  EXPECT_FALSE(files::WriteAllBytes(dir / "sub", Bytes("x"), error));
  EXPECT_NE(error.find("a folder of that name is in the way"), std::string::npos) << error;
  EXPECT_TRUE(files::DirectoryExists(dir / "sub"));
}

TEST(FilesTest, WritingIntoAReadOnlyFolderSaysPermissionDenied) {
  bctest::TempDir dir;
  std::string error;
  std::string path = dir / "locked/a.txt";
  ASSERT_TRUE(files::CreateDirectory(dir / "locked", error));
  // Another user must be able to pass through the outer folder. Otherwise the refusal could come
  // from there and not from the locked folder under test.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
  // Root is not held back by permission bits, so the write is tried without privileges. The lambda
  // hands back just a bool, which is why it prints an unexpected message itself.
  EXPECT_TRUE(bctest::RunWithoutPrivileges([&] {
    std::string e;
    bool refused = !files::WriteAllBytes(path, "x", 1, e) && e == "cannot write " + path + ": Permission denied";
    if (!refused) std::fprintf(stderr, "unexpected: %s\n", e.c_str());
    return refused;
  }));
  EXPECT_EQ(::chmod((dir / "locked").c_str(), 0700), 0);
  // The refused write must have left neither the target nor a temporary in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
}

TEST(FilesTest, ReadingMissingFilesAndFoldersGivesClearErrors) {
  bctest::TempDir dir;
  // The buffer starts non-empty so that the check below can tell a cleared result from an
  // untouched one.
  std::vector<uint8_t> bytes = {1};
  std::string error;
  EXPECT_FALSE(files::ReadAllBytes(dir / "nothing", bytes, error));
  EXPECT_EQ(error, "cannot read " + dir / "nothing" + ": No such file or directory");
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(files::ReadAllBytes(dir.path(), bytes, error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

TEST(FilesTest, CreateDirectoryMakesParentsAndAcceptsExistingFolders) {
  bctest::TempDir dir;
  std::string error;
  // The trailing slash is deliberate: it must not be taken for another, nameless level.
  std::string deep = dir / "a/b/c/";
  ASSERT_TRUE(files::CreateDirectory(deep, error)) << error;
  EXPECT_TRUE(files::DirectoryExists(dir / "a/b/c"));
  EXPECT_TRUE(files::CreateDirectory(deep, error));
  // FileExists means a file in the narrow sense, so an existing folder does not count.
  EXPECT_FALSE(files::FileExists(dir / "a/b/c"));

  ASSERT_TRUE(files::WriteAllBytes(dir / "a/file", Bytes("x"), error));
  // The last argument replaces the word "folder" in the message. The obstacle named is the
  // component that blocks the way, a/file, and not the whole path requested.
  EXPECT_FALSE(files::CreateDirectory(dir / "a/file/d", error, "data folder"));
  EXPECT_EQ(error, "cannot create the data folder " + dir / "a/file/d" + ": a file named " + dir / "a/file" +
                       " is in the way");

  // A link where the folder should be, leading nowhere or round in a circle.
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  // The two links point at each other, so resolving either of them never ends at a real folder.
  ASSERT_EQ(::symlink((dir / "loop2").c_str(), (dir / "loop1").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "loop1").c_str(), (dir / "loop2").c_str()), 0);
  const std::pair<std::string, std::string> links[] = {
      {"dangling", "is a symbolic link to " + dir / "gone" + ", which does not exist"},
      {"loop1", "is a loop of symbolic links"}};
  for (const auto& [name, says] : links) {
    EXPECT_FALSE(files::CreateDirectory(dir / name + "/CreatedLevels", error));
    // The missing part is CreatedLevels, but the message must blame the link above it.
    EXPECT_EQ(error, "cannot create the folder " + dir / name + "/CreatedLevels: " + dir / name + " " + says);
  }
}

TEST(FilesTest, DeleteFileRemovesAndToleratesMissingFiles) {
  bctest::TempDir dir;
  std::string error;
  ASSERT_TRUE(files::WriteAllBytes(dir / "x", Bytes("x"), error));
  EXPECT_TRUE(files::DeleteFile(dir / "x", error));
  EXPECT_FALSE(files::FileExists(dir / "x"));
  // Deleting is judged by its outcome: a file that is already gone counts as success.
  EXPECT_TRUE(files::DeleteFile(dir / "x", error));
  ASSERT_TRUE(files::CreateDirectory(dir / "folder", error));
  // A folder is refused even though it is empty.
  EXPECT_FALSE(files::DeleteFile(dir / "folder", error));
  EXPECT_NE(error.find("cannot delete"), std::string::npos);
}

TEST(FilesTest, JoinAndParentPaths) {
  struct Case {
    // Slashes meeting at the joint collapse into one, and a leading slash on the second part does
    // not make it absolute: "a" and "/b" give "a/b". A root on the left is kept, so "/" and "b"
    // give "/b".
    std::string a, b, joined;
  } joins[] = {{"a", "b", "a/b"},   {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a//", "//b", "a/b"},
               {"", "b", "b"},      {"a", "", "a"},     {"/", "b", "/b"},   {"/x/y", "z/w.png", "/x/y/z/w.png"}};
  for (const auto& c : joins) EXPECT_EQ(files::JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;

  struct Parent {
    // A trailing slash does not count as a level, so the parent of "a/b/" is "a". A bare name has
    // the parent ".", and the root is its own parent.
    std::string path, parent;
  } parents[] = {{"a/b/c", "a/b"}, {"a/b/", "a"}, {"c", "."}, {"/c", "/"}, {"/", "/"}, {"", "."}, {"a//b", "a"}};
  for (const auto& p : parents) EXPECT_EQ(files::ParentPath(p.path), p.parent) << p.path;
}

TEST(FilesTest, SharedReadLockRefusesASecondWriterButLetsOthersRead) {
  bctest::TempDir dir;
  std::string path = dir / "level.png";
  std::string error;
  files::SharedReadLock lock;
  EXPECT_FALSE(lock.OpenExisting(path, error));  // it must exist already
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  ASSERT_TRUE(files::WriteAllBytes(path, Bytes("pixels"), error));
  ASSERT_TRUE(lock.OpenExisting(path, error)) << error;
  // One byte written through the descriptor turns "pixels" into "Pixels". That also shows that
  // opening neither cut the file short nor moved the position away from its start.
  ASSERT_EQ(::write(lock.fd(), "P", 1), 1);  // opened for writing

  // The refusal must work within one process too. Traditional fcntl locks belong to the process
  // and would let this second open through.
  files::SharedReadLock second;
  EXPECT_FALSE(second.OpenExisting(path, error));
  EXPECT_EQ(error, "cannot open " + path + ": the file is in use by another program");
  // Reading opens the file separately and must succeed while the lock is held.
  EXPECT_EQ(ReadBack(path), Bytes("Pixels"));

  // Another process is refused the same way.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the path anew instead of using the descriptor it inherited, and answers
    // through its exit status. Leaving with _exit skips the destructors and exit handlers it
    // copied from the parent.
    files::SharedReadLock other;
    std::string e;
    bool refused = !other.OpenExisting(path, e) && e.find("in use by another program") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has meaning only after a normal exit, so that is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  files::SharedReadLock moved = std::move(lock);
  // The moved-from lock must report itself closed, as the descriptor now has a single owner.
  EXPECT_FALSE(lock.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  // The object refused earlier can be used again, and it succeeds now because Close released the
  // lock.
  EXPECT_TRUE(second.OpenExisting(path, error)) << error;
}

// Level files and scripts come from players and designers. Each special file is refused at
// once with what it is, rather than read without end (/dev/zero) or waited on (a pipe).
TEST(FilesTest, ReadingRefusesSpecialFilesAtOnceAndStopsAtTheSizeLimit) {
  bctest::TempDir dir;
  std::string error;
  std::vector<uint8_t> bytes;
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would wait here
  // forever.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.png").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling.png").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "loop-b").c_str(), (dir / "loop-a").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "loop-a").c_str(), (dir / "loop-b").c_str()), 0);
  struct Case {
    std::string name, says;
  } cases[] = {
      {"pipe", "it is a named pipe, not a file"},
      {"zero.png", "it is a character device, not a file"},
      {"dangling.png", "it is a symbolic link to " + dir / "gone" + ", which does not exist"},
      {"loop-a", "it is a loop of symbolic links"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(files::ReadAllBytes(dir / c.name, bytes, error)) << c.name;
    EXPECT_EQ(error, "cannot read " + dir / c.name + ": " + c.says);
    // DescribeNonFile gives the same text without the leading "it ", which the three skipped
    // characters remove: "it is a named pipe, not a file" becomes "is a named pipe, not a file".
    EXPECT_EQ(files::DescribeNonFile(dir / c.name), c.says.substr(3)) << c.name;
  }

  // This is 3145733 bytes, about three times the first limit of 1048576.
  std::vector<uint8_t> big(3 * 1024 * 1024 + 5, 'x');
  ASSERT_TRUE(files::WriteAllBytes(dir / "big.png", big, error)) << error;
  EXPECT_FALSE(files::ReadAllBytes(dir / "big.png", bytes, error, 1 << 20));
  EXPECT_EQ(error, "cannot read " + dir / "big.png" + ": the file is larger than 1048576 bytes, the most accepted here");
  EXPECT_TRUE(bytes.empty());
  // The limit is inclusive: a file of exactly that many bytes is read whole.
  EXPECT_TRUE(files::ReadAllBytes(dir / "big.png", bytes, error, big.size())) << error;
  EXPECT_EQ(bytes.size(), big.size());
  EXPECT_EQ(files::DescribeNonFile(dir / "big.png"), "");
  EXPECT_EQ(files::DescribeNonFile(dir.path()), "is a folder, not a file");
  EXPECT_EQ(files::DescribeNonFile(dir / "nothing"), "does not exist");
}

namespace {
// By default lstat looks at the link itself, which the S_IFLNK checks below depend on; stat would
// report the file behind it. A path that cannot be examined gives false.
bool IsKind(const std::string& path, mode_t kind, bool followLinks = false) {
  struct stat st {};
  int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  return rc == 0 && (st.st_mode & S_IFMT) == kind;
}
}  // namespace

// Only a regular file is ever replaced: a device or a pipe is written where it is, a link
// stays a link and the file it names is replaced, a read-only file is left alone.
TEST(FilesTest, WritingRespectsPipesDevicesLinksAndReadOnlyFiles) {
  bctest::TempDir dir;
  std::string error;

  std::string pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(files::WriteAllBytes(pipe, Bytes("lost"), error));
  EXPECT_EQ(error, "cannot write " + pipe + ": it is a named pipe and nothing is reading it");
  // Opening a pipe for reading normally waits for a writer, and the writer here is this same
  // thread. O_NONBLOCK makes the open return at once.
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(files::WriteAllBytes(pipe, Bytes("through the pipe"), error)) << error;
  // The pipe delivers 16 bytes without a terminator; the zeroed buffer supplies the one
  // EXPECT_STREQ needs.
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 16);
  EXPECT_STREQ(got, "through the pipe");
  ::close(reader);
  EXPECT_TRUE(IsKind(pipe, S_IFIFO));

  ASSERT_TRUE(files::WriteAllBytes(dir / "real.json", Bytes("old"), error));
  // A relative link target counts from the link's own folder, not from the working directory.
  ASSERT_EQ(::symlink("real.json", (dir / "link.json").c_str()), 0);
  EXPECT_TRUE(files::WriteAllBytes(dir / "link.json", Bytes("new"), error)) << error;
  EXPECT_TRUE(IsKind(dir / "link.json", S_IFLNK));
  EXPECT_EQ(ReadBack(dir / "real.json"), Bytes("new"));

  ASSERT_TRUE(files::CreateDirectory(dir / "shots", error));
  // The link's target does not exist yet and lies in another folder. The write must create it
  // there and leave the link in place.
  ASSERT_EQ(::symlink("shots/later.png", (dir / "ahead.png").c_str()), 0);
  EXPECT_TRUE(files::WriteAllBytes(dir / "ahead.png", Bytes("png"), error)) << error;
  EXPECT_TRUE(IsKind(dir / "ahead.png", S_IFLNK));
  EXPECT_EQ(ReadBack(dir / "shots/later.png"), Bytes("png"));

  ASSERT_TRUE(files::WriteAllBytes(dir / "kept.txt", Bytes("mine"), error));
  // Replacing a file by rename needs write permission on the folder alone, and root passes the
  // file's mode bits anyway. The refusal therefore has to come from looking at the mode.
  ASSERT_EQ(::chmod((dir / "kept.txt").c_str(), 0444), 0);
  EXPECT_FALSE(files::WriteAllBytes(dir / "kept.txt", Bytes("theirs"), error));
  EXPECT_EQ(error, "cannot write " + dir / "kept.txt" + ": the file is read-only");
  EXPECT_EQ(ReadBack(dir / "kept.txt"), Bytes("mine"));

  // A device node of our own, as /dev/null is: only root may make one.
  if (::geteuid() == 0) {
    std::string null = dir / "null";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_TRUE(files::WriteAllBytes(null, Bytes("swallowed"), error)) << error;
    // A rename over the node would have left a regular file here.
    EXPECT_TRUE(IsKind(null, S_IFCHR));
  }
  for (const auto& name : dir.Entries()) EXPECT_FALSE(files::IsTemporaryName(name)) << name;
}

// A screenshot larger than the pipe's buffer, into a pipe whose reader stopped reading, hung
// the game; /dev/full took nothing and said so only by its error.
TEST(FilesTest, APipeWhoseReaderStopsAndAFullDeviceFailTheWriteInBoundedTime) {
  bctest::TempDir dir;
  std::string error, pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // At 1 MiB this is far more than the 64 KiB a Linux pipe holds by default, so the write fills
  // the buffer and then stalls on a reader that never reads.
  std::vector<uint8_t> big(1 << 20, 'x');
  EXPECT_FALSE(files::WriteAllBytes(pipe, big, error));
  // The comparison stops at the bracket, leaving the details after it open. Waiting out the limit
  // makes this test take about five seconds.
  EXPECT_NE(error.find("cannot write " + pipe + ": its reader took nothing for 5 seconds ("), std::string::npos)
      << error;
  ::close(reader);
  // The device accepts the open and fails the write itself, so the error has to be caught at that
  // step.
  EXPECT_FALSE(files::WriteAllBytes("/dev/full", big, error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

// The temporary's name added ".tmp-PID-N-T" to the target's: a name of 250 characters failed
// with "File name too long".
TEST(FilesTest, ANameAsLongAsTheSystemAllowsCanBeWritten) {
  bctest::TempDir dir;
  std::string error;
  std::string accents;
  // The usual limit of 255 for a name counts bytes, not characters, so these 127 letters already
  // come within one byte of it. A suffix added to any of the three names would go over.
  for (int i = 0; i < 127; ++i) accents += "\xc3\xa9";  // 254 bytes of two-byte characters
  for (const std::string& name : {std::string(255, 'd'), std::string(250, 'e') + ".json", accents}) {
    std::string path = dir / name;
    EXPECT_TRUE(files::WriteAllBytes(path, Bytes("long"), error)) << error;
    EXPECT_EQ(ReadBack(path), Bytes("long"));
    EXPECT_TRUE(files::WriteAllBytes(path, Bytes("again"), error)) << error;  // replacing it too
  }
  for (const auto& name : dir.Entries()) EXPECT_FALSE(files::IsTemporaryName(name)) << name;
}

TEST(FilesTest, StaleTemporariesOfGoneWritersAreRemovedAndLiveOnesKept) {
  bctest::TempDir dir;
  std::string error;
  // The child exits at once and is then waited for. Until it is reaped its process id still
  // exists, and its temporary could pass for that of a live writer.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  // This process is alive, so a temporary carrying its id must be kept as a write that may still
  // be going on.
  std::string mine = "1.png.tmp-" + std::to_string(::getpid()) + "-0-12";
  std::string stale = "1.png.tmp-" + std::to_string(gone) + "-3-99";
  for (const std::string& name : {mine, stale, std::string("1.png"), std::string("notes.tmp-x")})
    ASSERT_TRUE(files::WriteAllBytes(dir / name, Bytes("x"), error)) << error;
  EXPECT_TRUE(files::IsTemporaryName(stale));
  // The marker ".tmp-" is not enough: without the numbers after it, the name belongs to an
  // ordinary file that must survive the cleanup.
  EXPECT_FALSE(files::IsTemporaryName("notes.tmp-x"));
  files::RemoveStaleTemporaries(dir.path());
  std::vector<std::string> left = {"1.png", mine, "notes.tmp-x"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(dir.Entries(), left);
}
