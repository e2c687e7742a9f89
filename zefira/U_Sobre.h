#pragma once
// The about box of the wind wizard: the module's picture, version and build date, and an
// area that opens the maker's web page.
#include "Unit1.h"

class QPushButton;

namespace zefira {

class TdlgAbout : public TfrmSplash {
public:
    explicit TdlgAbout(QWidget* dono = nullptr);
    QLabel *labBuild = nullptr, *labVer = nullptr;
    QPushButton* OK = nullptr;
    QWidget* Shape1 = nullptr;

    void FormActivate();
    // The build date of the module as "Mmm d yyyy".
    static std::string DataCompilacao();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// The maker's web address the about box opens.
extern const char* const kEnderecoSite;

} // namespace zefira
