/*
 * A frame for editing rich text, with its print preview, over a document whose text refers to
 * numbered styles. Documento holds the content and the style tables; Atualizar copies it into the
 * Qt editor, where edits stay until SalvarEm brings them back, and DocumentoEditado gives the
 * current content at any moment. The toolbar does not format text directly: it asks for a
 * converted style in the tables of Documento and applies the resulting number to the selection.
 * Two flags keep code from being taken for the user, preenchendo_ while the editor is filled and
 * AtualizandoBarra while the toolbar follows the caret. Printing and preview work on a separate
 * paginated copy, so they leave the editor alone.
 */
#include "FRA_EditorRTF.h"

#include "Arquivos.h"
#include "NumeroDigitado.h"
#include "Numeros.h"
#include "Texto.h"
#include "TextoQt.h"
#include "PaginacaoTexto.h"
#include "TextoRicoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace zefira {

namespace {

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// A4 portrait at the screen's 96 pixels per inch, which the document's sizes use.
constexpr double kPxPorMm = 96.0 / 25.4;
// At that scale the sheet measures about 794 by 1123 pixels.
constexpr double kLarguraA4 = 210.0, kAlturaA4 = 297.0;

bool TerminaComRtf(const std::string& nome) {
    // The length test comes first because size() - 4 would wrap round on a shorter name and substr
    // would throw. Case is ignored, so "RELATORIO.RTF" counts as RTF.
    return nome.size() >= 4 && plat::IguaisSemCaixa(std::string_view(nome).substr(nome.size() - 4), ".rtf");
}

} // namespace

bool SalvarDocumento(const std::string& nome, const plat::DocumentoRico& doc) {
    // The report's headings are in its text styles 1 (chapter), 2 (section) and 3 (subsection).
    const auto titulo = [](int estilo) { return estilo >= 1 && estilo <= 3; };
    // The extension alone chooses the format: anything but .rtf, a name without extension
    // included, is written as RVF. Only the RTF writer is given the headings.
    return TerminaComRtf(nome) ? plat::SalvarRtf(nome, doc, plat::TitulosComOSeguinte(doc, titulo))
                               : plat::SalvarRvf(nome, doc);
}

// ---------------------------------------------------------------- frame

namespace {

// The colour dialog speaks 0x00BBGGRR, the documents 0xRRGGBB.
std::uint32_t TrocarRB(std::uint32_t c) {
    // The swap is its own inverse, so one function serves both directions: 0x112233 becomes
    // 0x332211 and back again. The top byte is dropped.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

// Builds the widgets and connections only. The font list stays empty and no document is loaded
// until Init runs.
TfraEditorRTF::TfraEditorRTF(QWidget* dono) : QFrame(dono) {
    setObjectName(QStringLiteral("fraEditorRTF"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAcceptRichText(true);
    // The object name is set apart from the caption, so code can find an action by name whatever
    // its text says. With the frame as the context of the connection, the handler goes away
    // together with the frame.
    const auto acao = [&](QToolBar* barra, const char* texto, const char* nome, auto funcao) {
        QAction* a = barra->addAction(Q(texto));
        a->setObjectName(plat::AnsiParaQString(nome));
        connect(a, &QAction::triggered, this, funcao);
        return a;
    };
    tbNew = acao(ToolBar1, "Novo", "tbNew", [this] { New(); });
    tbOpen = acao(ToolBar1, "Abrir", "tbOpen", [this] { Open(); });
    tbSave = acao(ToolBar1, "Salvar", "tbSave", [this] { Save(); });
    // Hidden from the toolbar, but Save itself is still reached through QuerySave.
    tbSave->setVisible(false);
    tbSaveAs = acao(ToolBar1, "Salvar como", "tbSaveAs", [this] { SaveAs(); });
    btnPrint = acao(ToolBar1, "Imprimir", "btnPrint", [this] { btnPrintClick(); });
    btnPrintPreview = acao(ToolBar1, "Visualizar impressão", "btnPrintPreview", [this] { btnPrintPreviewClick(); });
    btnCut = acao(ToolBar1, "Recortar", "btnCut", [this] { rve->cut(); });
    btnCopy = acao(ToolBar1, "Copiar", "btnCopy", [this] { rve->copy(); });
    btnPaste = acao(ToolBar1, "Colar", "btnPaste", [this] { rve->paste(); });
    tbUndo = acao(ToolBar1, "Desfazer", "tbUndo", [this] { rve->undo(); });
    tbRedo = acao(ToolBar1, "Refazer", "tbRedo", [this] { rve->redo(); });
    tbIdentDec = acao(ToolBar1, "Diminuir recuo", "tbIdentDec", [this] { tbIdentClick(false); });
    tbIdentInc = acao(ToolBar1, "Aumentar recuo", "tbIdentInc", [this] { tbIdentClick(true); });
    tbParaBackColor = acao(ToolBar1, "Fundo do parágrafo", "tbParaBackColor", [this] { tbParaBackColorClick(); });

    cmbFont = new QComboBox(this);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setMaxVisibleItems(20);
    ToolBar2->addWidget(cmbFont);
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    cmbFontSize->setMaxVisibleItems(20);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cmbFontSize->addItem(QString::number(t));
    ToolBar2->addWidget(cmbFontSize);
    // A checkable action, created hidden, that carries a number. For the character buttons it is
    // the ConversaoTexto value that btnTextoClick casts it to; for the alignment buttons it
    // matches the numbering of GetAlignment.
    const auto marcar = [&](const char* texto, const char* nome, int tag, auto funcao) {
        QAction* a = acao(ToolBar2, texto, nome, funcao);
        a->setCheckable(true);
        a->setVisible(false);
        a->setData(tag);
        return a;
    };
    // The handlers read the member when they run, so naming btnBold before it is assigned does no
    // harm.
    btnBold = marcar("Negrito", "btnBold", 1, [this] { btnTextoClick(btnBold); });
    btnItalic = marcar("Itálico", "btnItalic", 2, [this] { btnTextoClick(btnItalic); });
    btnUnderline = marcar("Sublinhado", "btnUnderline", 3, [this] { btnTextoClick(btnUnderline); });
    ToolButton26 = acao(ToolBar2, "Fonte", "ToolButton26", [this] { ToolButton26Click(); });
    ToolButton27 = acao(ToolBar2, "Cor do texto", "ToolButton27", [this] { ToolButton27Click(); });
    ToolButton28 = acao(ToolBar2, "Fundo do texto", "ToolButton28", [this] { ToolButton28Click(); });
    btnLeft = marcar("Esquerda", "btnLeft", 0, [this] { btnApplyPara(btnLeft); });
    btnCenter = marcar("Centro", "btnCenter", 2, [this] { btnApplyPara(btnCenter); });
    btnRight = marcar("Direita", "btnRight", 1, [this] { btnApplyPara(btnRight); });
    btnJustify = marcar("Justificado", "btnJustify", 3, [this] { btnApplyPara(btnJustify); });

    l->addWidget(ToolBar1);
    l->addWidget(ToolBar2);
    l->addWidget(rve, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setMinimumWidth(200);
    l->addWidget(StatusBar1);

    // The activated signal comes only from a choice by the user, so setCurrentIndex in
    // rveCurTextStyleChanged does not come back here as a font change.
    connect(cmbFont, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFontClick(); });
    connect(cmbFontSize, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFontSizeClick(); });
    // Enter and leaving the box both end the editing.
    connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbFontSizeClick(); });
    // The connection is to this document object. Atualizar therefore refills it in place; a
    // document swapped in with setDocument would no longer report its changes.
    connect(rve->document(), &QTextDocument::contentsChanged, this, [this] { rveChange(); });
    connect(rve, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat&) { rveCurTextStyleChanged(); });
    // This signal comes with every move of the caret, so the alignment buttons are refreshed only
    // when the paragraph style differs from the last one seen.
    connect(rve, &QTextEdit::cursorPositionChanged, this, [this] {
        const int p = EstiloParagrafoNoCursor();
        if (p != estiloParagrafoAnterior_) rveCurParaStyleChanged();
    });
}

TfraEditorRTF::~TfraEditorRTF() = default;

void TfraEditorRTF::Init() {
    // Cleared first so that a second call does not list every font twice. New may still ask about
    // unsaved changes, and the old document stays if the user cancels.
    cmbFont->clear();
    cmbFont->addItems(QFontDatabase::families());
    New();
}

// Shows Documento in the editor, dropping whatever the editor held. It reads Modificado but does
// not set it, so a caller that wants a clean document clears it beforehand, as New and Open do.
void TfraEditorRTF::Atualizar() {
    preenchendo_ = true;
    // What code put in is not an edit the user could undo.
    rve->document()->setUndoRedoEnabled(false);
    plat::PreencherQTextDocument(Documento, *rve->document());
    // Switching undo off emptied its history, so after this the user can undo back to the loaded
    // content and no further.
    rve->document()->setUndoRedoEnabled(true);
    rve->moveCursor(QTextCursor::Start);
    preenchendo_ = false;
    // From here DocumentoEditado returns Documento itself until the user changes something.
    editadoNoEditor_ = false;
    StatusBar1->setText(Modificado ? QStringLiteral("Modificado") : QString());
    // Called directly because the caret may end where it was, with the same format, in which case
    // no signal arrives; yet the style tables behind it are new.
    rveCurTextStyleChanged();
    rveCurParaStyleChanged();
}

plat::DocumentoRico TfraEditorRTF::DocumentoEditado() const {
    // An untouched document is returned as it is, without a round trip through the editor's
    // format. After an edit the content is read from the editor, with Documento passed along as
    // the base.
    return editadoNoEditor_ ? plat::LerQTextDocument(*rve->document(), Documento) : Documento;
}

void TfraEditorRTF::rveChange() {
    // Filling the document also emits contentsChanged, which must not count as an edit. Formatting
    // applied from the toolbar does arrive here, and that is why the AplicarConversao functions do
    // not set Modificado themselves.
    if (preenchendo_) return;
    editadoNoEditor_ = true;
    Modificado = true;
    StatusBar1->setText(QStringLiteral("Modificado"));
}

int TfraEditorRTF::EstiloNoCursor() const {
    return plat::EstiloTextoDoFormato(rve->currentCharFormat());
}

int TfraEditorRTF::EstiloParagrafoNoCursor() const {
    return plat::EstiloParagrafoDoFormato(rve->textCursor().blockFormat());
}

void TfraEditorRTF::rveCurTextStyleChanged() {
    const int i = EstiloNoCursor();
    // A format without a valid style number leaves the toolbar showing the previous style.
    if (i < 0 || std::size_t(i) >= Documento.EstilosTexto.size()) return;
    const plat::EstiloTexto& e = Documento.EstilosTexto[std::size_t(i)];
    AtualizandoBarra = true;
    // For a font that is not installed findText gives -1: the box then has no selection, and
    // cmbFontClick ignores that index.
    cmbFont->setCurrentIndex(cmbFont->findText(Q(e.Fonte)));
    cmbFontSize->setEditText(QString::number(e.Tamanho));
    // setChecked does not emit triggered, so these lines do not run btnTextoClick.
    btnBold->setChecked(e.Negrito);
    btnItalic->setChecked(e.Italico);
    btnUnderline->setChecked(e.Sublinhado);
    AtualizandoBarra = false;
}

void TfraEditorRTF::rveCurParaStyleChanged() {
    const int i = EstiloParagrafoNoCursor();
    // Remembered before the range check, so an unknown style is not looked up again on each move
    // inside the same paragraph.
    estiloParagrafoAnterior_ = i;
    if (i < 0 || std::size_t(i) >= Documento.EstilosParagrafo.size()) return;
    // Only the style's own button is pressed; the others stay as they are.
    switch (Documento.EstilosParagrafo[std::size_t(i)].Alinhamento) {
    case plat::Alinhar::Esquerda: SetAlignment(0); break;
    case plat::Alinhar::Direita: SetAlignment(1); break;
    case plat::Alinhar::Centro: SetAlignment(2); break;
    case plat::Alinhar::Justificado: SetAlignment(3); break;
    }
}

int TfraEditorRTF::GetAlignment() const {
    // More than one button can be down, since SetAlignment presses without releasing; the first in
    // this order then counts, and none down means left. btnApplyPara releases the others before it
    // asks.
    if (btnRight->isChecked()) return 1;
    if (btnCenter->isChecked()) return 2;
    if (btnJustify->isChecked()) return 3;
    return 0;
}

void TfraEditorRTF::SetAlignment(int alinhamento) {
    // The order of the array is the alignment number: 0 left, 1 right, 2 centre, 3 justified.
    // Other numbers change nothing.
    QAction* botoes[] = {btnLeft, btnRight, btnCenter, btnJustify};
    if (alinhamento >= 0 && alinhamento < 4) botoes[alinhamento]->setChecked(true);
}

// Applies one conversion to the selected text. For each piece it finds the style number, has the
// conversion give the number of the style to use instead, and formats the piece with that style,
// so text keeps pointing into the tables of Documento.
void TfraEditorRTF::AplicarConversaoTexto(plat::ConversaoTexto codigo, const plat::ValoresConversaoTexto& valores) {
    QTextDocument* doc = rve->document();
    QTextCursor cursor = rve->textCursor();
    if (!cursor.hasSelection()) {
        // No selection: the style typing goes on with.
        const int antigo = plat::EstiloTextoDe(Documento, rve->currentCharFormat());
        // No text changes here; the converted style becomes the format of what is typed next, and
        // the toolbar is refreshed to show it.
        rve->setCurrentCharFormat(
            plat::FormatoEstiloTexto(Documento, plat::ConverterEstiloTexto(Documento, antigo, codigo, valores)));
        rveCurTextStyleChanged();
        return;
    }
    const int inicio = cursor.selectionStart(), fim = cursor.selectionEnd();
    struct Faixa {
        int De, Ate, Estilo;
    };
    // The pieces are collected before any is formatted, because setCharFormat can split or join
    // fragments and would upset the iteration over them.
    std::vector<Faixa> faixas;
    for (QTextBlock b = doc->findBlock(inicio); b.isValid() && b.position() <= fim; b = b.next())
        for (auto i = b.begin(); !i.atEnd(); ++i) {
            const QTextFragment f = i.fragment();
            // Clips the fragment to the selection. With 5 to 12 selected, a fragment at 0 to 8
            // gives 5 to 8 and the next, at 8 to 18, gives 8 to 12.
            const int de = std::max(inicio, f.position()), ate = std::min(fim, f.position() + f.length());
            // Empty overlaps are dropped, such as those of a block that starts exactly where the
            // selection ends. Images are skipped because a text format set over one would replace
            // the image format and lose the picture.
            if (de >= ate || f.charFormat().isImageFormat()) continue;
            faixas.push_back({de, ate, plat::EstiloTextoDe(Documento, f.charFormat())});
        }
    // Each style involved is converted once, as the editor asks per style.
    std::map<int, int> novos;
    // One edit block makes the whole conversion a single undo step, however many pieces it
    // touches.
    cursor.beginEditBlock();
    for (const Faixa& f : faixas) {
        auto n = novos.find(f.Estilo);
        if (n == novos.end())
            n = novos.emplace(f.Estilo, plat::ConverterEstiloTexto(Documento, f.Estilo, codigo, valores)).first;
        // A cursor of its own, so the user's selection stays as it was.
        QTextCursor c(doc);
        c.setPosition(f.De);
        c.setPosition(f.Ate, QTextCursor::KeepAnchor);
        c.setCharFormat(plat::FormatoEstiloTexto(Documento, n->second));
    }
    cursor.endEditBlock();
    rveCurTextStyleChanged();
}

// The paragraph counterpart of AplicarConversaoTexto. Whole paragraphs change even when only part
// of one is selected, and without a selection the paragraph of the caret does.
void TfraEditorRTF::AplicarConversaoParagrafo(plat::ConversaoParagrafo codigo,
                                              const plat::ValoresConversaoParagrafo& valores) {
    QTextDocument* doc = rve->document();
    QTextCursor cursor = rve->textCursor();
    const int inicio = cursor.selectionStart(), fim = cursor.selectionEnd();
    // One conversion per style keeps relative changes right: two selected paragraphs of the same
    // style both move to the same new indent, rather than the second being converted again.
    std::map<int, int> novos;
    cursor.beginEditBlock();
    // Positions are compared inclusively, so a selection that ends at the very start of a
    // paragraph includes that paragraph.
    for (QTextBlock b = doc->findBlock(inicio); b.isValid() && b.position() <= fim; b = b.next()) {
        const int antigo = plat::EstiloParagrafoDe(Documento, b.blockFormat());
        auto n = novos.find(antigo);
        if (n == novos.end())
            n = novos.emplace(antigo, plat::ConverterEstiloParagrafo(Documento, antigo, codigo, valores)).first;
        // Merged, so that what the block carries besides its style (checkpoints) stays.
        QTextCursor(b).mergeBlockFormat(plat::FormatoEstiloParagrafo(Documento, n->second));
    }
    cursor.endEditBlock();
    // Records the new style as already seen, so that the next caret move within it does not
    // refresh the alignment buttons.
    estiloParagrafoAnterior_ = EstiloParagrafoNoCursor();
}

void TfraEditorRTF::FocoNoEditor() {
    // Nothing takes the focus while the frame is hidden.
    if (isVisible()) rve->setFocus();
}

void TfraEditorRTF::cmbFontClick() {
    // An index of -1 means that no listed font is selected, as after a style whose font is not
    // installed.
    if (cmbFont->currentIndex() >= 0 && !AtualizandoBarra) {
        NomeFonte = plat::QStringParaAnsi(cmbFont->currentText());
        plat::ValoresConversaoTexto v;
        v.Fonte = NomeFonte;
        AplicarConversaoTexto(plat::ConversaoTexto::Fonte, v);
    }
    FocoNoEditor();
}

void TfraEditorRTF::cmbFontSizeClick() {
    const std::string texto = plat::QStringParaAnsi(cmbFontSize->currentText());
    // An empty box is no request; the text keeps its size and only the focus moves.
    if (!texto.empty() && !AtualizandoBarra) {
        // A size that is not a whole number of points, or none a font takes, is said and the box
        // shows the caret's size again: read as 10 it would resize text to what nobody typed.
        const std::optional<long long> t = plat::LerInteiroEstrito(texto);
        if (!t || *t < 1 || *t > TamanhoFonteMaximo) {
            // The first message is for text that is not an acceptable number. When that check has
            // nothing to object to, the number is merely outside 1 to TamanhoFonteMaximo, and the
            // limits are named instead.
            const std::string recusa = RecusaNumeroDigitado("Tamanho da fonte", texto, true);
            plat::Ui().MostrarMensagem(!recusa.empty() ? recusa
                                                       : "No item 'Tamanho da fonte' o valor \"" + texto +
                                                             "\" está fora dos limites (1 a " +
                                                             std::to_string(TamanhoFonteMaximo) + ").");
            rveCurTextStyleChanged();
            FocoNoEditor();
            return;
        }
        TamanhoFonte = static_cast<int>(*t);
        plat::ValoresConversaoTexto v;
        v.Tamanho = TamanhoFonte;
        AplicarConversaoTexto(plat::ConversaoTexto::Tamanho, v);
    }
    FocoNoEditor();
}

void TfraEditorRTF::btnTextoClick(QAction* botao) {
    plat::ValoresConversaoTexto v;
    // Qt toggles a checkable action before it emits triggered, so isChecked is already the state
    // the user wants. The number stored in the button says whether it is bold, italic or
    // underline.
    v.Ligado = botao->isChecked();
    AplicarConversaoTexto(plat::ConversaoTexto(botao->data().toInt()), v);
}

void TfraEditorRTF::btnApplyPara(QAction* botao) {
    // Works as a radio group: the clicked button ends up down even if the click had just released
    // it, and the other three go up.
    for (QAction* b : {btnLeft, btnCenter, btnRight, btnJustify})
        b->setChecked(b == botao);
    static const plat::Alinhar alinhamentos[] = {plat::Alinhar::Esquerda, plat::Alinhar::Direita,
                                                 plat::Alinhar::Centro, plat::Alinhar::Justificado};
    plat::ValoresConversaoParagrafo v;
    // The table follows the numbering of GetAlignment. With btnCenter down it returns 2, which
    // picks Centro.
    v.Alinhamento = alinhamentos[GetAlignment()];
    AplicarConversaoParagrafo(plat::ConversaoParagrafo::Alinhamento, v);
}

void TfraEditorRTF::ToolButton26Click() {
    plat::DadosFonte f;
    const int i = plat::EstiloTextoDe(Documento, rve->currentCharFormat());
    // The number is used as an index without a check, so EstiloTextoDe has to return one that
    // exists in the table. The dialog starts from the style at the caret, even when the selection
    // mixes several.
    const plat::EstiloTexto& e = Documento.EstilosTexto[std::size_t(i)];
    f.Nome = e.Fonte;
    f.Tamanho = e.Tamanho;
    f.Negrito = e.Negrito, f.Italico = e.Italico, f.Sublinhado = e.Sublinhado;
    f.Cor = TrocarRB(e.Cor);
    const std::optional<plat::DadosFonte> r = plat::Ui().DialogoFonte(f);
    if (!r) return;
    plat::ValoresConversaoTexto v;
    v.Fonte = r->Nome;
    // Whatever the dialog returns is brought into 1 to 72: 0 becomes 1 and 96 becomes 72.
    v.Tamanho = std::clamp(r->Tamanho, 1, 72);
    v.Negrito = r->Negrito, v.Italico = r->Italico, v.Sublinhado = r->Sublinhado;
    v.Cor = TrocarRB(r->Cor);
    AplicarConversaoTexto(plat::ConversaoTexto::FonteInteira, v);
}

void TfraEditorRTF::ToolButton27Click() {
    const int i = plat::EstiloTextoDe(Documento, rve->currentCharFormat());
    // The colour is swapped on the way into the dialog and again on the way out.
    const std::optional<std::uint32_t> cor = plat::Ui().DialogoCor(TrocarRB(Documento.EstilosTexto[std::size_t(i)].Cor));
    if (!cor) return;
    plat::ValoresConversaoTexto v;
    v.Cor = TrocarRB(*cor);
    AplicarConversaoTexto(plat::ConversaoTexto::Cor, v);
}

namespace {

// Yes: transparent; No: a colour from the dialog, preloaded with the current one (white when
// none); nothing when the question or the dialog is cancelled.
struct EscolhaFundo {
    // Needed beside Cor because an empty Cor is a valid answer, transparent; a cancelled question
    // has to be told apart from it.
    bool Escolhido = false;
    std::optional<std::uint32_t> Cor; // none = transparent
};

EscolhaFundo PerguntarFundo(std::string_view pergunta, std::optional<std::uint32_t> atual) {
    EscolhaFundo r;
    switch (plat::Ui().CaixaMensagem(pergunta, "Fundo do Texto", plat::BotoesMsg::YesNoCancel,
                                     plat::IconeMsg::Pergunta)) {
    case plat::IDYES: r.Escolhido = true; break;
    case plat::IDNO:
        // Cancelling the colour dialog leaves Escolhido false, so the old background stays rather
        // than turning transparent.
        if (const std::optional<std::uint32_t> cor = plat::Ui().DialogoCor(TrocarRB(atual.value_or(0xFFFFFF)))) {
            r.Escolhido = true;
            r.Cor = TrocarRB(*cor);
        }
        break;
    default: break;
    }
    return r;
}

} // namespace

void TfraEditorRTF::ToolButton28Click() {
    const int i = plat::EstiloTextoDe(Documento, rve->currentCharFormat());
    const auto fundo = PerguntarFundo("Fazer com que o fundo do texto selecionado fique transparente?\n"
                                      "(SIM - transparente; NÃO - escolher cor)",
                                      Documento.EstilosTexto[std::size_t(i)].Fundo);
    if (!fundo.Escolhido) return;
    plat::ValoresConversaoTexto v;
    // An empty Cor passes through as it is and stands for a transparent background.
    v.Fundo = fundo.Cor;
    AplicarConversaoTexto(plat::ConversaoTexto::Fundo, v);
}

void TfraEditorRTF::tbParaBackColorClick() {
    // The paragraph of the caret supplies the colour the dialog starts with; the choice then goes
    // to all the selected paragraphs.
    const int i = plat::EstiloParagrafoDe(Documento, rve->textCursor().blockFormat());
    const auto fundo = PerguntarFundo("Fazer com que o fundo do parágrado selecionado fique transparente?\n"
                                      "(SIM - transparente; NÃO - escolher cor)",
                                      Documento.EstilosParagrafo[std::size_t(i)].Fundo);
    if (!fundo.Escolhido) return;
    plat::ValoresConversaoParagrafo v;
    v.Fundo = fundo.Cor;
    AplicarConversaoParagrafo(plat::ConversaoParagrafo::Fundo, v);
}

void TfraEditorRTF::tbIdentClick(bool aumentar) {
    // No values are passed, since the conversion code alone says which way the indent moves.
    AplicarConversaoParagrafo(aumentar ? plat::ConversaoParagrafo::AumentarRecuo
                                       : plat::ConversaoParagrafo::DiminuirRecuo,
                              {});
}

// True means that the caller may discard the current document. A Yes passes on the result of Save,
// so a cancelled file dialog or a failed write stops New and Open just as Cancel does.
bool TfraEditorRTF::QuerySave() {
    if (!Modificado) return true;
    switch (plat::Ui().CaixaMensagem("Salvar arquivo agora?", "Arquivo modificado",
                                     plat::BotoesMsg::YesNoCancel, plat::IconeMsg::Pergunta)) {
    case plat::IDYES:
        return Save();
    case plat::IDNO:
        return true;
    default:
        return false;
    }
}

bool TfraEditorRTF::New() {
    // Asked before anything is cleared, so a cancelled question leaves document and name
    // untouched.
    if (!QuerySave()) return false;
    NomeArquivo.clear();
    Documento.Limpar();
    plat::RemoverEstilosSemUso(Documento);
    // Has to come before Atualizar, which writes the status bar from this flag.
    Modificado = false;
    Atualizar();
    return true;
}

bool TfraEditorRTF::Save() {
    if (NomeArquivo.empty()) return SaveAs();
    return SalvarEm(NomeArquivo);
}

bool TfraEditorRTF::SalvarEm(const std::string& caminho) {
    // Written from a separate copy, so a failed write leaves Documento and the edit flags as they
    // were.
    plat::DocumentoRico doc = DocumentoEditado();
    if (!SalvarDocumento(caminho, doc)) {
        // The old file is kept; the document keeps its name and stays modified.
        plat::Ui().CaixaMensagem("Não foi possível gravar o arquivo " + caminho, {}, plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        return false;
    }
    // Only a file that was written names the document.
    NomeArquivo = caminho;
    // The edits are now the document; the editor keeps showing them as they are.
    Documento = std::move(doc);
    // The editor is not refilled, so caret and undo history survive a save. The next change sets
    // the flag again through rveChange.
    editadoNoEditor_ = false;
    Modificado = false;
    StatusBar1->clear();
    return true;
}

bool TfraEditorRTF::SaveAs() {
    plat::DialogoArquivo d;
    d.Filtro = "RichText Format Files (*.rtf)|*.rtf";
    d.ExtensaoPadrao = "rtf";
    // The dialog itself asks before an existing file is replaced; SalvarEm does not ask again.
    d.ConfirmarSobrescrever = true;
    d.ArquivoDeveExistir = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(d);
    if (!r.ok) return false;
    return SalvarEm(r.caminho);
}

// Documento is replaced only once the new file has been read. If the dialog is cancelled or
// reading fails, the current document stays open with its name, and still marked as modified if
// the user had answered No to saving.
bool TfraEditorRTF::Open() {
    if (!QuerySave()) return false;
    plat::DialogoArquivo d;
    d.Filtro = "RichText Format Files (*.rtf)|*.rtf";
    d.ExtensaoPadrao = "rtf";
    d.ArquivoDeveExistir = true;
    const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(d);
    if (!r.ok) return false;
    std::string erro;
    std::optional<plat::DocumentoRico> lido = plat::CarregarDocumento(r.caminho, &erro);
    if (!lido) {
        plat::Ui().CaixaMensagem("Não foi possível abrir o arquivo " + r.caminho + ": " + erro, {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Erro);
        return false;
    }
    Documento = std::move(*lido);
    NomeArquivo = r.caminho;
    Modificado = false;
    Atualizar();
    return true;
}

std::unique_ptr<QTextDocument> TfraEditorRTF::DocumentoPaginado() const {
    // The printable area of a portrait A4 sheet in millimetres: with a margin of 10 it is 190 by
    // 277. The preview uses this one; Imprimir gives the size of the real paper instead.
    return DocumentoPaginado(QSizeF(kLarguraA4 - 2 * MargemMm, kAlturaA4 - 2 * MargemMm));
}

std::unique_ptr<QTextDocument> TfraEditorRTF::DocumentoPaginado(QSizeF paginaMm) const {
    // Headings: the text styles 1 (chapter), 2 (section) and 3 (subsection).
    return plat::DocumentoEmPaginas(DocumentoEditado(), paginaMm, [](int estilo) { return estilo >= 1 && estilo <= 3; });
}

bool TfraEditorRTF::Imprimir(QPrinter& impressora) const {
    // The margins come first because pageRect, read below, is the sheet less its margins.
    impressora.setPageMargins(QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter);
    impressora.setCopyCount(1);
    impressora.setCollateCopies(false);
    impressora.setDocName(QApplication::applicationName());
    // Laid out on the paper and in the orientation chosen: the print stretches a page laid out for
    // another sheet to the sheet's printable area, each way on its own.
    const auto doc = DocumentoPaginado(impressora.pageRect(QPrinter::Millimeter).size());
    // A document of blank lines alone (they are left off paper) has no page to print.
    if (doc->pageCount() < 1 || doc->isEmpty()) return false;
    doc->print(&impressora);
    return true;
}

void TfraEditorRTF::PreparePrint() {
    MargemMm = 10;
}

void TfraEditorRTF::btnPrintClick() {
    try {
        // Thrown so that a system without printers ends in the same message as a failure further
        // down, before any printer object or dialog is made.
        if (QPrinterInfo::availablePrinters().isEmpty()) throw std::runtime_error("sem impressoras");
        QPrinter impressora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impressora, this);
        if (dialogo.exec() != QDialog::Accepted) return;
        Imprimir(impressora);
    } catch (const std::exception&) {
        plat::Ui().CaixaMensagem("Não é possível imprimir pois não existem impressoras instaladas", {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Informacao);
    }
}

void TfraEditorRTF::btnPrintPreviewClick() {
    // Sets the margin before the preview is built, since the TfrmPreview constructor paginates
    // with it at once.
    PreparePrint();
    TfrmPreview preview(window(), *this);
    // Also writes the page label, which the constructor leaves empty.
    preview.IrPara(1);
    plat::ExecutarModal(preview);
}

// ---------------------------------------------------------------- preview

class PaginaPreview : public QWidget {
public:
    // Turns the margin into pixels at 100 percent, about 37.8 for 10 mm. It must be the margin the
    // document was paginated with, or the text will not sit inside the dotted lines.
    PaginaPreview(TfrmPreview& dono, double margemMm)
        : QWidget(&dono), dono_(dono), margem_(margemMm * kPxPorMm) {}
    QSize sizeHint() const override {
        const double z = dono_.zoom_ / 100.0;
        // The 20 pixels are the grey border of 10 on each side, which does not grow with the zoom.
        // At 100 percent the widget is 813 by 1142.
        return QSize(int(kLarguraA4 * kPxPorMm * z) + 20, int(kAlturaA4 * kPxPorMm * z) + 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::gray);
        const double z = dono_.zoom_ / 100.0;
        const QRectF folha(10, 10, kLarguraA4 * kPxPorMm * z, kAlturaA4 * kPxPorMm * z);
        p.fillRect(folha, Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(folha);
        // Dotted margin lines.
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawRect(folha.adjusted(margem_ * z, margem_ * z, -margem_ * z, -margem_ * z));
        QTextDocument* doc = dono_.doc_.get();
        const QSizeF pagina = doc->pageSize();
        // The order matters: the first shift is in screen pixels, so its margin is multiplied by
        // the zoom; after the scale, coordinates are those of the document.
        p.translate(folha.left() + margem_ * z, folha.top() + margem_ * z);
        p.scale(z, z);
        // The layout is one tall column of pages. With pages 1000 high, page 3 starts at 2000, and
        // the column is moved up by that much.
        const double topo = (dono_.pagina_ - 1) * pagina.height();
        p.translate(0, -topo);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, topo, pagina.width(), pagina.height());
        // The clip in the context lets the layout pass over blocks outside the page, while the
        // painter's clip cuts off those that reach across its edge.
        p.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&p, ctx);
    }

private:
    TfrmPreview& dono_;
    double margem_;
};

// Paginates once, in the initialiser, so the preview shows the document as it was when opened,
// unsaved edits included.
TfrmPreview::TfrmPreview(QWidget* dono, const TfraEditorRTF& editor)
    : QDialog(dono), doc_(editor.DocumentoPaginado()) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(572, 676);
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setEditable(true);
    cmb->setMaxVisibleItems(20);
    for (const char* t :
         {"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Largura da página", "Página inteira"})
        cmb->addItem(Q(t));
    topo->addWidget(cmb);
    auto botao = [&](const char* texto, const char* nome, auto funcao) {
        auto* b = new QPushButton(Q(texto), this);
        b->setObjectName(plat::AnsiParaQString(nome));
        // Without this, Enter in the zoom box would also press one of the dialog's buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, funcao);
        topo->addWidget(b);
        return b;
    };
    Primeira = botao("Primeira", "Primeira", [this] { IrPara(1); });
    // Anterior and Proxima may ask for a page before the first or after the last; IrPara brings it
    // back into range.
    Anterior = botao("Anterior", "Anterior", [this] { IrPara(pagina_ - 1); });
    Proxima = botao("Próxima", "Proxima", [this] { IrPara(pagina_ + 1); });
    Ultima = botao("Última", "Ultima", [this] { IrPara(Paginas()); });
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    topo->addWidget(Label1);
    topo->addStretch(1);
    l->addLayout(topo);
    auto* rolagem = new QScrollArea(this);
    rvpp = new PaginaPreview(*this, editor.MargemMm);
    rvpp->setObjectName(QStringLiteral("rvpp"));
    // The scroll area takes ownership of the page widget but does not resize it, so DefinirZoom
    // gives it its size.
    rolagem->setWidget(rvpp);
    l->addWidget(rolagem, 1);
    connect(cmb, qOverload<int>(&QComboBox::activated), this, [this](int) { AplicaZoom(); });
    // Enter and leaving the box both end the editing.
    connect(cmb->lineEdit(), &QLineEdit::editingFinished, this, [this] { AplicaZoom(); });
    // Comes last because it writes to cmb and resizes rvpp, which both have to exist.
    DefinirZoom(100);
}

TfrmPreview::~TfrmPreview() = default;

int TfrmPreview::Paginas() const {
    return doc_->pageCount();
}

void TfrmPreview::IrPara(int pagina) {
    // The inner max keeps the range valid when there are no pages, as clamp requires the upper
    // limit not to be below the lower. With five pages, asking for 6 stays on 5 and asking for 0
    // goes to 1.
    pagina_ = std::clamp(pagina, 1, std::max(1, Paginas()));
    Label1->setText(QStringLiteral("%1 de %2").arg(pagina_).arg(Paginas()));
    rvpp->update();
}

// Takes the percentage as given; AplicaZoom checks what is typed. Writing it back to the box also
// replaces a choice such as the page width by the percentage it came to.
void TfrmPreview::DefinirZoom(int percentual) {
    zoom_ = percentual;
    cmb->setEditText(QStringLiteral("%1%").arg(zoom_));
    rvpp->resize(rvpp->sizeHint());
    rvpp->update();
}

void TfrmPreview::AplicaZoom() {
    const std::string texto = plat::Aparar(plat::QStringParaAnsi(cmb->currentText()));
    const double larguraFolha = kLarguraA4 * kPxPorMm, alturaFolha = kAlturaA4 * kPxPorMm;
    // The parent of the page widget is the viewport of the scroll area, so this is the space that
    // can be seen.
    const QSize area = rvpp->parentWidget() ? rvpp->parentWidget()->size() : rvpp->size();
    if (texto == "Largura da página") {
        // The fixed grey border of 20 is taken off before dividing: a viewport 500 wide gives 480
        // * 100 / 793.7, so 60 percent. The minimum of 1 covers a viewport narrower than the
        // border.
        DefinirZoom(std::max(1, int((area.width() - 20) * 100 / larguraFolha)));
        return;
    }
    if (texto == "Página inteira") {
        // The tighter direction decides. A viewport of 500 by 600 allows 60 percent in width but
        // 51 in height, so the page is shown at 51.
        DefinirZoom(std::max(
            1, int(std::min((area.width() - 20) / larguraFolha, (area.height() - 20) / alturaFolha) * 100)));
        return;
    }
    std::string numero = texto;
    if (!numero.empty() && numero.back() == '%') numero.pop_back();
    int valor = 0;
    try {
        std::size_t usados = 0;
        valor = std::stoi(numero, &usados);
        // stoi stops at the first character it cannot use, so "75x" would pass as 75; comparing
        // the number of characters read refuses it. An empty or non-numeric text, or a number too
        // large for int, throws instead.
        if (usados != numero.size()) valor = 0;
    } catch (const std::exception&) {
        valor = 0;
    }
    // Unreadable text was turned into 0, so this one test and message cover both bad text and
    // numbers out of range. The fitted zooms above return earlier and may go below 10.
    if (valor < 10 || valor > 500) {
        plat::Ui().CaixaMensagem("Por favor, digite um número de 10 a 500", "Escala", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        // Puts the zoom in use back into the box, so the refused text is not read again when the
        // box loses the focus.
        cmb->setEditText(QStringLiteral("%1%").arg(zoom_));
        return;
    }
    DefinirZoom(valor);
}

} // namespace zefira
