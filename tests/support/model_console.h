#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "console/screen_model.h"
#include "console/text_console.h"

namespace enzsplit::testing {

// A console over the in-memory screen with scripted key codes. Every key read records the screen
// as the user saw it at that moment.
class ModelConsole final : public TextConsole {
 public:
  // A scripted break (Ctrl-C), among the key codes.
  static constexpr std::optional<std::uint8_t> kBreak = std::nullopt;

  explicit ModelConsole(std::deque<std::optional<std::uint8_t>> keyCodes = {})
      : keys_(std::move(keyCodes)) {}

  void DefineWindow(int x1, int y1, int x2, int y2) override {
    model_.DefineWindow(x1, y1, x2, y2);
  }
  void SetForeground(int colour) override { model_.SetForeground(colour); }
  void SetBackground(int colour) override { model_.SetBackground(colour); }
  void ClearWindow() override { model_.ClearWindow(); }
  void MoveCursor(int x, int y) override { model_.MoveCursor(x, y); }
  void PutText(std::string_view text) override { model_.PutText(text); }
  void PutLine(std::string_view text) override { model_.PutLine(text); }
  std::optional<std::uint8_t> NextKey() override;
  bool KeyWaiting() override { return !keys_.empty(); }
  void Finish(Ending ending) override { endings_.push_back(ending); }

  const ScreenModel& screen() const { return model_; }
  // The screen at each key read, in order.
  const std::vector<ScreenModel>& screensAtKeyReads() const { return screensAtKeyReads_; }
  std::size_t keysLeft() const { return keys_.size(); }
  const std::vector<Ending>& endings() const { return endings_; }

 private:
  ScreenModel model_;
  std::deque<std::optional<std::uint8_t>> keys_;
  std::vector<ScreenModel> screensAtKeyReads_;
  std::vector<Ending> endings_;
};

}  // namespace enzsplit::testing
