#pragma once
// The report frame of the wind wizard: the report document shown read-only with its file
// commands (save as RTF or in the report format, open), printing and the print preview.
#include "TextoRico.h"

#include <QDialog>
#include <QFrame>

#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace zefira {

// RTF when the name ends ".rtf" in any case, else the report format; false (the old file
// kept) when it could not be written.
bool SalvarDocumento(const std::string& nome, const plat::DocumentoRico& doc);

class TfraEditorRTF : public QFrame {
public:
    explicit TfraEditorRTF(QWidget* dono = nullptr);
    ~TfraEditorRTF() override;

    // The document the report writer fills; Atualizar shows it.
    plat::DocumentoRico Documento;
    std::string NomeArquivo;
    bool Modificado = false;
    // Margins the printer uses: 20 mm until a preview has set up the pages with 10 mm.
    double MargemMm = 20;

    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QAction *tbNew = nullptr, *tbOpen = nullptr, *tbSave = nullptr, *tbSaveAs = nullptr, *btnPrint = nullptr,
            *btnPrintPreview = nullptr, *btnCopy = nullptr;
    QTextEdit* rve = nullptr;
    QLabel* StatusBar1 = nullptr; // panel 0: the modified state

    void Init();
    // Files; true to go on, false when the user cancelled or the file could not be written.
    bool New();
    bool Open();
    bool Save();
    bool SaveAs();
    bool QuerySave();
    // Shows the document after code changed it (the editor's Format).
    void Atualizar();
    void PreparePrint();
    void btnPrintClick();
    void btnPrintPreviewClick();
    // The pages of the document at the print margins, laid out as printed (A4 portrait).
    std::unique_ptr<QTextDocument> DocumentoPaginado() const;
};

// The modal print preview: page buttons, the page label and the zoom box.
class TfrmPreview : public QDialog {
public:
    TfrmPreview(QWidget* dono, const TfraEditorRTF& editor);
    ~TfrmPreview() override;

    QComboBox* cmb = nullptr;
    QPushButton *Primeira = nullptr, *Anterior = nullptr, *Proxima = nullptr, *Ultima = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* rvpp = nullptr;

    int Pagina() const { return pagina_; }
    int Paginas() const;
    int Zoom() const { return zoom_; }
    void IrPara(int pagina);
    void AplicaZoom();

private:
    void DefinirZoom(int percentual);
    std::unique_ptr<QTextDocument> doc_;
    int pagina_ = 1;
    int zoom_ = 100;
    friend class PaginaPreview;
};

} // namespace zefira
