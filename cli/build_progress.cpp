#include "cli/build_progress.h"

#include <iomanip>

namespace {
constexpr int kBarWidth = 30;
constexpr std::size_t kNameWidth = 40;
}  // namespace

void BuildProgress::SetProgress(int position) {
  const std::string& file = next_ < files_.size() ? files_[next_] : std::string();
  ++next_;
  if (!console_.errIsTerminal) {
    console_.err << "[" << std::setw(3) << position << "%] " << file << "\n";
    return;
  }
  const int filled = position * kBarWidth / 100;
  std::string name = file.size() > kNameWidth ? "..." + file.substr(file.size() - (kNameWidth - 3)) : file;
  name.resize(kNameWidth, ' ');
  console_.err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
               << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << std::setw(3) << position
               << "% " << next_ << "/" << files_.size() << " " << name << std::flush;
  barShown_ = true;
}

void BuildProgress::Finish() {
  if (barShown_) console_.err << "\r[" << std::string(kBarWidth, '#') << "] 100%" << std::string(kNameWidth + 12, ' ') << "\n";
  barShown_ = false;
}
