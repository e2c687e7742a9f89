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
    // The version and build labels end this far from the box's right edge.
    static constexpr int kMargemRotulos = 8;
    // The build date of the module as "Mmm d yyyy".
    static std::string DataCompilacao();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AlinharRotulos();
};

// The maker's web address the about box opens.
extern const char* const kEnderecoSite;

} // namespace zefira
