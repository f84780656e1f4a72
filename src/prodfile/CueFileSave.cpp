// Putting a saved production file in place without ever tearing it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Lang.h"

namespace fs = std::filesystem;

namespace {

// The folder of a path, "." for a bare name (for opening the folder).
std::string folderOf(const std::string& path) {
  std::string f = cfv::folderOf(path);
  return f.empty() ? std::string(".") : f;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool copyFileSynced(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  int fd = ::open(to.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string documentsFolderName() {
  const char* d = std::getenv("XDG_DOCUMENTS_DIR");
  std::string path = d && *d ? d : "Documents";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return getFileNamePart(path) + "/";
}

}  // namespace

bool fsyncFile(std::FILE* fp) { return ::fsync(fileno(fp)) == 0; }

// The whole name is kept before the ending, so that "Show.jix11" and
// "Show.jixq" beside it never share a temporary file or a backup.
std::string cueFileTempName(const std::string& target) { return target + ".$$$"; }

std::string cueFileBackupName(const std::string& target) { return target + ".bak"; }

std::string cueFileSaveTarget(const std::string& path) {
  // A production reached through a symbolic link is saved into the file the
  // link names, so that the link stays and every name of it sees the save.
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to.string() : (fs::path(p).parent_path() / to).string();
  }
  return p;
}

std::string renameFailedMessage(const std::string& from, const std::string& to) {
  return "Trying to rename " + getFileNamePart(from) + " to " + getFileNamePart(to) +
         " has failed.\r\n\r\nThis may be due to a permissions failure in updating files in " +
         folderOf(to) +
         ".\r\n\r\nPlease use the menu item 'File / Save As...' to save your file to another "
         "folder, such as \"" +
         documentsFolderName() + "\".";
}

int saveThroughTempFile(const std::string& path, bool bByteOrderMark,
                        const std::function<void(tyXMLOut&)>& body) {
  const std::string target = cueFileSaveTarget(path);
  const std::string temp = cueFileTempName(target);
  std::FILE* fp = std::fopen(temp.c_str(), "wb");
  if (!fp) return JIX_SAVE_CREATE_FAILED;
  // The new file takes the old one's permissions (a private 0600 stays private).
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fileno(fp), st.st_mode & 07777);
  tyXMLOut out;
  out.fp = fp;
  if (bByteOrderMark) writeOutText(out, "\xEF\xBB\xBF");
  body(out);
  bool ok = !out.bFailed && std::fflush(fp) == 0 && fsyncFile(fp);
  ok = (std::fclose(fp) == 0) && ok;
  if (!ok) {
    // A torn temporary file must never replace the target.
    std::error_code ec;
    fs::remove(temp, ec);
    return JIX_SAVE_WRITE_FAILED;
  }
  if (lineCount(temp) < 3) return JIX_SAVE_TOO_SHORT;

  std::error_code ec;
  if (fs::exists(target, ec) && lineCount(target) >= 3) {
    // The backup is made beside the target, which stays in place until the
    // new file replaces it in one rename. The new backup is made under a
    // name of its own and then renamed over the old one, so that a crash at
    // any moment leaves a backup.
    const std::string bak = cueFileBackupName(target);
    const std::string newBak = bak + ".new";
    fs::remove(newBak, ec);
    if (::link(target.c_str(), newBak.c_str()) != 0 && !copyFileSynced(target, newBak))
      return JIX_SAVE_BACKUP_FAILED;
    if (std::rename(newBak.c_str(), bak.c_str()) != 0) return JIX_SAVE_BACKUP_FAILED;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) return JIX_SAVE_RENAME_FAILED;
  syncFolder(folderOf(target));
  return JIX_SAVE_OK;
}

bool confirmOldFormat(const std::string& fileName, int formatCode, const std::string& title) {
  const std::string fmt = decodeCueFileFormat(formatCode);
  std::string text =
      LangWithParams("Requesters", "OldFormat1", getFileNamePart(fileName), fmt) +
      "\r\n\r\n" +
      LangWithParams("Requesters", "OldFormat2", fmt);
  return cueFileMessage(title, text, JIX_MB_YESNO) == JIX_ANS_YES;
}
