#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "base/utf8.h"
#include "support/repeat_expander.h"

extern char** environ;  // unistd.h declares it only with _GNU_SOURCE

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;

// Names the child must not inherit from the test's own environment: they
// would override what the options say about the terminal and the locale.
bool overridden(std::string_view entry) {
  for (std::string_view name : {"TERM=", "LANG=", "LC_", "COLUMNS=", "LINES=", "LANGUAGE="}) {
    if (entry.substr(0, name.size()) == name) return true;
  }
  return false;
}

std::vector<std::string> child_environment(const PtyOptions& options) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (!overridden(*entry)) env.emplace_back(*entry);
  }
  env.push_back("TERM=" + options.term);
  env.push_back("LANG=" + options.lang);
  env.push_back("LC_ALL=" + options.lang);
  for (const auto& extra : options.env) env.push_back(extra);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// ANSI numbers red 1 and blue 4, DOS the other way round (likewise cyan and
// brown); the bright half keeps its place. The swap is its own inverse.
int ansi_to_dos(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

int milliseconds_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

struct PtySession::Impl {
  pid_t pid = -1;
  int master = -1;
  int pidfd = -1;  // readable once the child has ended; -1 where unsupported
  bool eof = false;
  bool reaped = false;
  int status = -1;
  std::size_t received = 0;
  std::string output;
  int cols = 80, rows = 25;
  RepeatExpander expander;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  bool alternate = false;
  bool cursor_visible = true;

  ~Impl() {
    if (pid > 0 && !reaped) {
      ::kill(pid, SIGKILL);
      int st = 0;
      while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
    }
    if (pidfd >= 0) close(pidfd);
    if (master >= 0) close(master);
    if (vt) vterm_free(vt);
  }

  // The emulator's answers to the program's queries (cursor position,
  // device attributes) go back as a terminal would send them.
  static void answer(const char* bytes, std::size_t len, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->write_all(std::string_view(bytes, len));
  }

  void write_all(std::string_view bytes) {
    while (!bytes.empty() && master >= 0) {
      ssize_t n = ::write(master, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return;  // the program has gone: nothing will read it
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  static int termprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->alternate = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
    return 1;
  }

  void hang_up() {
    if (master >= 0) close(master);
    master = -1;
    eof = true;
  }

  // Waits up to timeout_ms for output and feeds one read of it to the
  // emulator. Returns whether anything was read.
  bool pump(int timeout_ms) {
    if (eof) return false;
    pollfd fd{master, POLLIN, 0};
    int ready = poll(&fd, 1, timeout_ms);
    if (ready <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      received += static_cast<std::size_t>(n);
      output.append(buffer, static_cast<std::size_t>(n));
      std::string fed = expander.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      vterm_input_write(vt, fed.data(), fed.size());
      return true;
    }
    // Linux reports EIO once the last holder of the slave side has closed it.
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) eof = true;
    return false;
  }

  bool try_reap() {
    if (reaped) return true;
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      reaped = true;
      status = decode_status(st);
    }
    return reaped;
  }

  VTermScreenCell cell(int col, int row) const {
    VTermScreenCell c{};
    if (col < 1 || col > cols || row < 1 || row > rows) return c;
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &c);
    return c;
  }

  int dos_colour(VTermColor colour, bool foreground) const {
    if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return 7;
    if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return ansi_to_dos(colour.indexed.idx);
    // A colour outside the 16-colour palette: the palette entry it is
    // nearest to, so that a test still sees which DOS colour was meant.
    VTermColor rgb = colour;
    vterm_state_convert_color_to_rgb(state, &rgb);
    int best = 0;
    long best_distance = LONG_MAX;
    for (int index = 0; index < 16; ++index) {
      VTermColor entry;
      vterm_state_get_palette_color(state, index, &entry);
      vterm_state_convert_color_to_rgb(state, &entry);
      long dr = rgb.rgb.red - entry.rgb.red, dg = rgb.rgb.green - entry.rgb.green,
           db = rgb.rgb.blue - entry.rgb.blue;
      long distance = dr * dr + dg * dg + db * db;
      if (distance < best_distance) {
        best_distance = distance;
        best = index;
      }
    }
    return ansi_to_dos(best);
  }

  std::string text(int col, int row, int width) const {
    std::string out;
    for (int x = col; x < col + width; ++x) {
      VTermScreenCell c = cell(x, row);
      if (c.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide glyph
      if (c.chars[0] == 0) {
        out += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) append_utf8(out, c.chars[i]);
      if (c.width == 2) ++x;
    }
    return out;
  }
};

PtySession::PtySession(PtyOptions options) : impl_(std::make_unique<Impl>()) {
  if (options.cwd.empty()) throw std::runtime_error("PtySession: no working directory given");
  impl_->cols = options.cols;
  impl_->rows = options.rows;

  std::vector<std::string> argv_strings{options.program};
  argv_strings.insert(argv_strings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env_strings = child_environment(options);
  // Everything the child needs is built before the fork: between fork and
  // exec only async-signal-safe calls are allowed.
  std::vector<char*> argv = pointers(argv_strings);
  std::vector<char*> envp = pointers(env_strings);
  const char* cwd = options.cwd.c_str();

  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.cols);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid == 0) {
    if (chdir(cwd) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  impl_->pid = pid;
  impl_->master = master;
  // Later sessions' children must not hold this terminal open, or its
  // hang-up would never be seen.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  impl_->pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

  impl_->vt = vterm_new(options.rows, options.cols);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, &Impl::answer, impl_.get());
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->state = vterm_obtain_state(impl_->vt);
  static const VTermScreenCallbacks callbacks{nullptr, nullptr, nullptr, &Impl::termprop,
                                              nullptr, nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(impl_->screen, &callbacks, impl_.get());
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

PtySession::~PtySession() = default;
PtySession::PtySession(PtySession&&) noexcept = default;
PtySession& PtySession::operator=(PtySession&&) noexcept = default;

void PtySession::send(std::string_view bytes) { impl_->write_all(bytes); }

bool PtySession::wait_for_text(std::string_view text, int timeout_ms) {
  std::string wanted(text);
  return wait_for([&] { return screen_text().find(wanted) != std::string::npos; }, timeout_ms);
}

bool PtySession::wait_for(const std::function<bool()>& condition, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (condition()) return true;
    if (impl_->eof) return false;  // nothing more can change the screen
    int left = milliseconds_left(deadline);
    if (left == 0) return false;
    impl_->pump(left);
  }
}

std::string PtySession::row_text(int row) const { return impl_->text(1, row, impl_->cols); }

std::string PtySession::text_at(int col, int row, int width) const { return impl_->text(col, row, width); }

std::string PtySession::screen_text() const {
  std::string out;
  for (int row = 1; row <= impl_->rows; ++row) {
    out += row_text(row);
    out += '\n';
  }
  return out;
}

int PtySession::attr_at(int col, int row) const {
  VTermScreenCell c = impl_->cell(col, row);
  int foreground = impl_->dos_colour(c.fg, true);
  int background = impl_->dos_colour(c.bg, false);
  // Terminals of 8 colours get bold for a bright foreground (the back end
  // never uses bold otherwise), so bold reads as the bright colour.
  if (c.attrs.bold && foreground < 8) foreground += 8;
  if (c.attrs.reverse) std::swap(foreground, background);
  return background << 4 | foreground;
}

std::pair<int, int> PtySession::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(impl_->state, &pos);
  return {pos.col + 1, pos.row + 1};
}

int PtySession::wait_exit(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!impl_->try_reap()) {
    int left = milliseconds_left(deadline);
    if (left == 0) return -1;
    pollfd fds[2];
    nfds_t count = 0;
    if (!impl_->eof) fds[count++] = pollfd{impl_->master, POLLIN, 0};
    if (impl_->pidfd >= 0) fds[count++] = pollfd{impl_->pidfd, POLLIN, 0};
    // Without a process descriptor the end of the child is only seen by
    // asking again, so the wait is cut into short slices.
    int slice = impl_->pidfd >= 0 ? left : std::min(left, 10);
    if (poll(fds, count, slice) > 0 && !impl_->eof && (fds[0].revents != 0)) impl_->pump(0);
  }
  // What the program wrote just before it ended is still in the pty.
  while (impl_->pump(0)) {
  }
  return impl_->status;
}

bool PtySession::alternate_screen() const { return impl_->alternate; }

bool PtySession::cursor_visible() const { return impl_->cursor_visible; }

void PtySession::hang_up() { impl_->hang_up(); }

std::size_t PtySession::bytes_received() const { return impl_->received; }

const std::string& PtySession::output() const { return impl_->output; }

void PtySession::resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(impl_->master, TIOCSWINSZ, &size);
  impl_->cols = cols;
  impl_->rows = rows;
  vterm_set_size(impl_->vt, rows, cols);
}

void PtySession::kill(int signal) {
  if (impl_->pid > 0 && !impl_->reaped) ::kill(impl_->pid, signal);
}

pid_t PtySession::pid() const { return impl_->pid; }

PtySession start_dugout(const std::string& cwd) {
  PtyOptions options;
  options.cwd = cwd;
  PtySession session(std::move(options));
  // The title is a picture, not text: wait until something is drawn, then
  // press a key that no menu would take as a choice.
  if (!session.wait_for([&] { return session.bytes_received() > 0; }))
    throw std::runtime_error("dugout drew nothing in 5 s");
  session.send(" ");
  bool menu = session.wait_for([&] {
    return session.text_at(33, 8, 9) == "Main Menu" && session.text_at(33, 16, 7) == "Enter #" &&
           session.cursor() == std::pair{41, 16};
  });
  if (!menu) throw std::runtime_error("no Main Menu after the title key; the screen:\n" + session.screen_text());
  return session;
}

}  // namespace dugout
