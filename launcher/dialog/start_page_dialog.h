#pragma once
// CStartPageDlg (dialog 199, "ORVANTA"): a yes/no question with a box,
// ticked at the start, that makes the portal's home page the browser's
// start page. In a run without anyone at the screen (SUITE_AUTO_ANSWER)
// it is answered at once with its box as it starts; tests put an answerer
// in its place.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;

namespace launcher {

class CStartPageDlg : public QDialog {
public:
    explicit CStartPageDlg(QWidget* parent = nullptr);

    // Set by the caller before the run (code page 949).
    std::string questionText;
    // After the run: 1 when the box was ticked at "예".
    int keepStartPage = 0;

    // Runs the question; plat::IDYES or plat::IDNO.
    int DoModal();

    // An answerer for tests: gets the question, returns IDYES or IDNO and
    // says whether the box stays ticked. Returns the one it replaced.
    using Answerer = std::function<int(const std::string& question, bool& boxTicked)>;
    static Answerer setAnswerer(Answerer answerer);

    // Shows the question and ticks the box (DoModal starts with it).
    bool OnInitDialog();

private:
    void OnOK();

    QLabel* question_ = nullptr;
    QCheckBox* keepBox_ = nullptr;
};

} // namespace launcher
