#pragma once
// The module's splash form: a borderless picture of the module; the about box derives from it.
#include <QDialog>

class QLabel;

namespace zefira {

class TfrmSplash : public QDialog {
public:
    explicit TfrmSplash(QWidget* dono = nullptr);
    QLabel* Image1 = nullptr;

protected:
    void FormCreate();
};

// The module's picture, drawn here rather than shipped.
QImage ImagemSplash(int largura, int altura);
// The caption under the module's name on that picture.
QString LegendaSplash();

} // namespace zefira
