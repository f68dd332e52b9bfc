#include "cli/build_progress.h"

#include <iomanip>
#include <sstream>

#include "platform/visible_text.h"

namespace cli {

namespace {
// A redrawn line stays within 79 columns, so that no terminal of 80 wraps it.
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kBarWidth = 20;
constexpr std::size_t kShortestName = 8;

std::string Bar(int position) {
  const auto filled = static_cast<std::size_t>(position * kBarWidth / 100);
  std::string bar = "[";
  bar.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  return bar;
}
}  // namespace

BuildProgress::~BuildProgress() {
  if (barShown_) console_.err << "\n";  // a failed build's message starts on a line of its own
}

void BuildProgress::SetProgress(int position) {
  const std::string file = platform::VisibleText(next_ < files_.size() ? files_[next_] : std::string());
  ++next_;
  if (!console_.errIsTerminal) {
    console_.err << "[" << std::setw(3) << position << "%] " << file << "\n";
    return;
  }
  std::ostringstream line;
  line << Bar(position) << std::setw(3) << position << "% " << next_ << "/" << files_.size() << " ";
  const std::size_t used = line.str().size();
  line << platform::FitToWidth(file, used + kShortestName < kLineWidth ? kLineWidth - used : kShortestName);
  Redraw(line.str());
}

void BuildProgress::Warn(const std::string& message) {
  console_.err << "leafbook: warning: " << platform::VisibleText(message) << "\n";
}

void BuildProgress::Finish() {
  if (!barShown_) return;
  Redraw(Bar(100) + "100%");
  console_.err << "\n";
  barShown_ = false;
}

void BuildProgress::Redraw(const std::string& line) {
  console_.err << "\r" << platform::PadToWidth(line, shownWidth_)
               << std::flush;  // the padding wipes what the last one left
  shownWidth_ = platform::DisplayWidth(line);
  barShown_ = true;
}

}  // namespace cli
