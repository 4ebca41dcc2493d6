#include "tests/support/win32_process.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

// One argument quoted as the C run-time parses it back.
std::wstring quoted(const std::string& arg) {
  const std::wstring wide(arg.begin(), arg.end());
  if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos) return wide;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : wide) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return handle;
}

// Deletes a file that a finished child held open. Under Wine the child lets
// go of its files (and of its current folder) a little after its process is
// signalled as ended; this waits for that, up to a bound, by trying again.
void removeOnceReleased(const std::filesystem::path& path) {
  const std::wstring name = path.wstring();
  for (int tries = 0; tries < 5000; ++tries) {
    if (::DeleteFileW(name.c_str()) || ::GetLastError() != ERROR_SHARING_VIOLATION) return;
    ::Sleep(1);
  }
}

}  // namespace

std::filesystem::path builtProgram(std::string_view name) {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  // The test binary lives in tests/ of the build, the programs at its top.
  return std::filesystem::path(self).parent_path().parent_path() / name;
}

ExeRun runExe(const std::filesystem::path& program, const std::filesystem::path& dir,
              const std::vector<std::string>& args, std::string_view input) {
  const TempDir streams;
  streams.write("in", input);
  const HANDLE in = inheritable(streams.path() / "in", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = inheritable(streams.path() / "out", GENERIC_WRITE, CREATE_ALWAYS);
  std::wstring commandLine = quoted(program.string());
  for (const std::string& arg : args) commandLine += L" " + quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  const std::wstring folder = dir.wstring();
  const bool started = ::CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process);
  ::CloseHandle(in);
  ::CloseHandle(out);
  if (!started) throw std::runtime_error("cannot start " + program.string());
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ExeRun run;
  ::GetExitCodeProcess(process.hProcess, &run.exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  run.out = streams.read("out");
  removeOnceReleased(streams.path() / "in");
  removeOnceReleased(streams.path() / "out");
  return run;
}

}  // namespace tolva::testing
