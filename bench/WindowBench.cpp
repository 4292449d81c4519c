// The window's costs, each against a floor measured by the same harness in the same run:
//  - start to shown: a child process starting Tintwright's window until it is exposed,
//    against a child showing a bare Qt window of the same size (target: at most 1.2 times);
//  - one OK plus Clear on 50 letters, against creating and destroying 50 labels on a panel
//    (target: at most 1.5 times);
//  - one OK plus Clear on the heaviest texts the text box takes, each at or near its byte bound,
//    against the same on 50 plain letters (target: at most 3 times);
//  - pasting 20 million characters into the text box, against pasting 50 (target: at most
//    1.5 times: only what can fit of a paste is looked at).
// The platform is whatever QT_QPA_PLATFORM says; offscreen unless a display is set.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "markup/line/GenerateMarkup.h"
#include "window/LetterLimit.h"
#include "window/Platform.h"
#include "window/Unit1.h"

namespace {

using namespace tintwright;

const char* gSelf = nullptr;

// In the child: start the application and one window the way the program does, and write a
// byte to standard output once the window is exposed.
int RunChild(int argc, char** argv, const char* mode) {
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QWidget> window;
  if (std::strcmp(mode, "--child-form") == 0) {
    auto tintwright = std::make_unique<TApplication>();
    tintwright->SetTitle(kApplicationTitle);
    window = std::make_unique<TForm1>();
    tintwright->ShowMainForm(*window);
    application = std::move(tintwright);
  } else {
    application = std::make_unique<QApplication>(argc, argv);
    window = std::make_unique<QWidget>();
    window->setFixedSize(529, 126);
    // One line of text, only to show how much of the start is the font database, which a
    // window without text never loads.
    if (std::strcmp(mode, "--child-text") == 0) new QLabel("Tintwright", window.get());
    window->show();
  }
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;
  return write(STDOUT_FILENO, "!", 1) == 1 ? 0 : 1;
}

// From fork to the child's byte.
double SecondsToShown(const char* mode) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    execl(gSelf, gSelf, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  char byte = 0;
  const bool shown = read(pipeEnds[0], &byte, 1) == 1;
  const auto end = std::chrono::steady_clock::now();
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return shown ? std::chrono::duration<double>(end - start).count() : 0;
}

void BM_StartToShown(benchmark::State& state, const char* mode) {
  for (auto _ : state) {
    const double seconds = SecondsToShown(mode);
    if (seconds == 0) state.SkipWithError("the child showed no window");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK_CAPTURE(BM_StartToShown, Form1, "--child-form")
    ->Name("BM_StartToShownForm1")
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToShown, Bare, "--child-bare")
    ->Name("BM_StartToShownBare")
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToShown, Text, "--child-text")
    ->Name("BM_StartToShownBareWithText")
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

bool Shown(TForm1& form, benchmark::State& state) {
  form.show();
  if (QTest::qWaitForWindowExposed(&form)) return true;
  state.SkipWithError("the window was never shown");
  return false;
}

const QString kFiftyLetters = QString("Tintwright colours every letter of this line, 50!!");

void BM_OkAndClear(benchmark::State& state) {
  TForm1 form;
  if (!Shown(form, state)) return;
  form.Edit5->setText(kFiftyLetters);
  for (auto _ : state) {
    form.BitBtn3Click();
    form.BitBtn4Click();
  }
}
BENCHMARK(BM_OkAndClear)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The same 50 labels the preview shows, in their colours, made and destroyed on the strip.
void BM_FiftyLabelsFloor(benchmark::State& state) {
  TForm1 form;
  if (!Shown(form, state)) return;
  const GeneratedMarkup generated = GenerateMarkup(kFiftyLetters.toStdString(), clRed, clBlue);
  for (auto _ : state) {
    std::vector<QLabel*> labels;
    for (int k = 0; k < 50; ++k) {
      auto* label = new QLabel(kFiftyLetters.mid(k, 1), form.Panel1);
      label->setTextFormat(Qt::PlainText);
      QPalette colours;
      colours.setColor(QPalette::WindowText, ToQColor(generated.letters[static_cast<std::size_t>(k)].previewColor));
      label->setPalette(colours);
      label->setAutoFillBackground(true);
      label->move(3 + 10 * k, 3);
      label->resize(label->fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, label->text()).size());
      label->show();
      labels.push_back(label);
    }
    for (QLabel* label : labels) delete label;
  }
}
BENCHMARK(BM_FiftyLabelsFloor)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// Puts text into the box as a user would, by pasting it; false unless the box takes it whole.
bool PastedWhole(TForm1& form, const QString& text) {
  form.Edit5->clear();
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(form.Edit5, Qt::Key_V, Qt::ControlModifier);
  return form.Edit5->text() == text;
}

// The heaviest texts the box takes. Its byte bound is what keeps them from being heavier.
QString OneLetterOfAccents() {  // the marks of one letter cost more than their number
  return "a" + QString(QChar(0x301)).repeated(static_cast<qsizetype>(MaxTextBytes - 1) / 2);
}
QString FiftyLettersOfAccents() {  // 20 marks of 20 kinds on each Cyrillic letter
  QString text;
  for (int k = 0; k < 50; ++k) {
    text += QChar(0x416);
    for (char16_t mark = 0x300; mark < 0x314; ++mark) text += QChar(mark);
  }
  return text;
}
QString FiftyEmojiSequences() {  // six people joined with zero-width joiners, one letter each
  const QString person = QString::fromUtf8("\U0001F469");
  const QString six = person + (QChar(0x200D) + person).repeated(5);
  return six.repeated(50);
}

void BM_OkAndClearOn(benchmark::State& state, QString (*heavy)()) {
  TForm1 form;
  if (!Shown(form, state)) return;
  if (!PastedWhole(form, heavy())) {
    state.SkipWithError("the text box does not take the text whole");
    return;
  }
  for (auto _ : state) {
    form.BitBtn3Click();
    form.BitBtn4Click();
  }
}
BENCHMARK_CAPTURE(BM_OkAndClearOn, OneLetter, OneLetterOfAccents)
    ->Name("BM_OkAndClearOneLetterOfAccents")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);
BENCHMARK_CAPTURE(BM_OkAndClearOn, FiftyLetters, FiftyLettersOfAccents)
    ->Name("BM_OkAndClearFiftyLettersOfAccents")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);
BENCHMARK_CAPTURE(BM_OkAndClearOn, Emoji, FiftyEmojiSequences)
    ->Name("BM_OkAndClearFiftyEmojiSequences")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);

// Ctrl+V into the empty box, with length characters on the clipboard.
void BM_Paste(benchmark::State& state, qsizetype length) {
  TForm1 form;
  if (!Shown(form, state)) return;
  QGuiApplication::clipboard()->setText(QString(length, 'p'));
  for (auto _ : state) {
    form.Edit5->clear();
    QTest::keyClick(form.Edit5, Qt::Key_V, Qt::ControlModifier);
  }
  if (form.Edit5->text() != QString(50, 'p')) state.SkipWithError("the paste was not cut to 50 letters");
}
BENCHMARK_CAPTURE(BM_Paste, Fifty, 50)->Name("BM_PasteFiftyCharacters")->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK_CAPTURE(BM_Paste, TwentyMillion, 20'000'000)
    ->Name("BM_PasteTwentyMillionCharacters")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  gSelf = argv[0];
  if (argc > 1 && std::strncmp(argv[1], "--child-", 8) == 0) {
    int childArgc = 1;
    return RunChild(childArgc, argv, argv[1]);
  }
  if (getenv("QT_QPA_PLATFORM") == nullptr && getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The machine is shared and its speed drifts: the repetitions of the in-process pairs are
  // run in random order, so that a measured benchmark and its floor see the same drift.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  arguments.push_back(nullptr);
  argc = static_cast<int>(arguments.size()) - 1;
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"BM_StartToShownForm1", "BM_StartToShownBare", 1.2},
                          {"BM_StartToShownForm1", "BM_StartToShownBareWithText", 1.2},
                          {"BM_OkAndClear", "BM_FiftyLabelsFloor", 1.5},
                          {"BM_OkAndClearOneLetterOfAccents", "BM_OkAndClear", 3},
                          {"BM_OkAndClearFiftyLettersOfAccents", "BM_OkAndClear", 3},
                          {"BM_OkAndClearFiftyEmojiSequences", "BM_OkAndClear", 3},
                          {"BM_PasteTwentyMillionCharacters", "BM_PasteFiftyCharacters", 1.5}});
  // The in-process pair needs an application; the start pair makes its own in children.
  TApplication application;
  application.SetTitle(kApplicationTitle);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
