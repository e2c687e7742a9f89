#pragma once
// The report viewer: shows a rich-text report that another part of the program wrote into
// it, saves it as RTF, prints it and pages through a print preview with zoom.
#include "TextoRico.h"

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QWidget;

// The viewer's style sheet, which the report writers address by position.
plat::DocumentoRico DocumentoRelatorioVisualizador();

// Saves the report as RTF under `nome` with its extension made ".rtf"; when a file of that name
// exists and cannot be replaced, under the first numbered name that can (report1.rtf,
// report12.rtf, ...). The file is written through a temporary file and a rename, so a failed
// save keeps the old file. The name taken goes to `tomado`; a failure is shown and answers false.
bool SalvarRelatorioRtf(const plat::DocumentoRico& doc, std::string_view nome, std::string* tomado = nullptr);

class Tfrtf : public QDialog {
public:
    explicit Tfrtf(QWidget* dono);
    ~Tfrtf() override;

    // The report; after writing into it the caller calls AtualizarRelatorio.
    plat::DocumentoRico& Documento() { return doc_; }
    void AtualizarRelatorio();
    bool SalvarRelatorio(std::string_view nome) { return SalvarRelatorioRtf(doc_, nome); }

    void FormShow();
    void bit_relClick();       // report mode
    void SpeedButton1Click();  // save
    void SpeedButton2Click();  // print
    void SpeedButton3Click();  // preview
    void SpeedButton5Click();  // leave the preview
    void MudarPagina(int tipo); // 2 previous, 1 next
    void cb_zChange();
    void bit_menoszClick();
    void BitBtn3Click();
    // The preview's zoom changed by any means: the list shows it.
    void ZoomMudou(int percentual);
    // Prints on the given printer; false (with its message) when there is no page.
    bool Imprimir(QPrinter& impressora);
    bool EmPreview() const;

    QTextEdit* rv = nullptr;
    QWidget* Panel1 = nullptr; // preview toolbar
    QWidget* Panel2 = nullptr; // notice
    QWidget* Panel3 = nullptr; // report toolbar
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr, *bit_menosz = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr,
                *BitBtn3 = nullptr;
    QComboBox* cb_z = nullptr;
    QLabel* lbl_np = nullptr;
    QPrintPreviewWidget* rvpv = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EscreverPagina();
    // The report laid out on the printer's pages, as the print and the preview show it.
    std::unique_ptr<QTextDocument> DocumentoImpresso(const QPrinter& impressora) const;
    plat::DocumentoRico doc_;
    std::unique_ptr<QPrinter> rvp_;
    std::unique_ptr<QTextDocument> textoPreview_;
};
