#pragma once
// The report editor frame: the document with its editing toolbars (fonts, sizes, colours,
// bold/italic/underline, alignment, indent, paragraph background, clipboard, undo), its file
// commands (save as RTF or in the report format, open), printing and the print preview. The
// wind wizard shows its report in one, read-only.
#include "TextoRico.h"

#include <QDialog>
#include <QFrame>
#include <QSizeF>

#include <memory>
#include <string>

class QAction;
class QComboBox;
class QTextCharFormat;
class QLabel;
class QPrinter;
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

    // The document the report writer fills; Atualizar shows it. What the user edits in the
    // editor comes back into it when it is saved (DocumentoEditado).
    plat::DocumentoRico Documento;
    std::string NomeArquivo;
    bool Modificado = false;
    // Margins the printer uses: 20 mm until a preview has set up the pages with 10 mm.
    double MargemMm = 20;
    bool AtualizandoBarra = false; // set while the toolbar follows the caret
    int TamanhoFonte = 10;         // the size last chosen in the size box
    // The largest size the size box takes, in points (what word processors offer).
    static constexpr int TamanhoFonteMaximo = 1638;
    std::string NomeFonte;         // the font last chosen in the font box

    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QAction *tbNew = nullptr, *tbOpen = nullptr, *tbSave = nullptr, *tbSaveAs = nullptr, *btnPrint = nullptr,
            *btnPrintPreview = nullptr, *btnCut = nullptr, *btnCopy = nullptr, *btnPaste = nullptr,
            *tbUndo = nullptr, *tbRedo = nullptr, *tbIdentDec = nullptr, *tbIdentInc = nullptr,
            *tbParaBackColor = nullptr;
    // Check buttons, hidden in the frame's own design; their state is the value they apply.
    QAction *btnLeft = nullptr, *btnCenter = nullptr, *btnRight = nullptr, *btnJustify = nullptr,
            *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr;
    QAction *ToolButton26 = nullptr, *ToolButton27 = nullptr, *ToolButton28 = nullptr;
    QComboBox *cmbFont = nullptr, *cmbFontSize = nullptr;
    QTextEdit* rve = nullptr;
    QLabel* StatusBar1 = nullptr; // panel 0: the modified state

    void Init();
    // Files; true to go on, false when the user cancelled or the file could not be written.
    bool New();
    bool Open();
    bool Save();
    bool SaveAs();
    bool QuerySave();
    // Writes the document to `caminho`; only then is the document named after it.
    bool SalvarEm(const std::string& caminho);
    // Shows the document after code changed it (the editor's Format).
    void Atualizar();
    // The document with the user's edits.
    plat::DocumentoRico DocumentoEditado() const;

    // Alignment of the alignment buttons: 0 left, 1 right, 2 centre, 3 justify.
    int GetAlignment() const;
    void SetAlignment(int alinhamento);
    void rveChange();
    void rveCurTextStyleChanged();
    void rveCurParaStyleChanged();
    // Changes the selected text's styles (or the style typing goes on with) by the code.
    void AplicarConversaoTexto(plat::ConversaoTexto codigo, const plat::ValoresConversaoTexto& valores);
    void AplicarConversaoParagrafo(plat::ConversaoParagrafo codigo, const plat::ValoresConversaoParagrafo& valores);
    // Toolbar commands.
    void cmbFontClick();
    void cmbFontSizeClick();
    void btnTextoClick(QAction* botao); // bold, italic, underline: the button's Tag is the code
    void btnApplyPara(QAction* botao);
    void ToolButton26Click(); // font dialog
    void ToolButton27Click(); // text colour
    void ToolButton28Click(); // text background
    void tbParaBackColorClick();
    void tbIdentClick(bool aumentar);
    void PreparePrint();
    void btnPrintClick();
    void btnPrintPreviewClick();
    // The pages of the document at the print margins on A4 portrait, as the preview shows them.
    std::unique_ptr<QTextDocument> DocumentoPaginado() const;
    // The pages laid out on a printable area of `paginaMm` (millimetres).
    std::unique_ptr<QTextDocument> DocumentoPaginado(QSizeF paginaMm) const;
    // Prints the document on the printer as the print button does once its dialog is confirmed:
    // at the print margins, on the printer's paper and orientation. False, nothing printed, when
    // the document holds nothing but blank lines.
    bool Imprimir(QPrinter& impressora) const;

private:
    int EstiloNoCursor() const;
    int EstiloParagrafoNoCursor() const;
    void FocoNoEditor();
    bool preenchendo_ = false;   // the editor is being filled by code
    bool editadoNoEditor_ = false; // the user changed the text since it was filled
    int estiloParagrafoAnterior_ = -1;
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
