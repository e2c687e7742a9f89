/*
 * Keeps one rich-text report, doc_, and turns it into three things: the text on screen, an RTF
 * file, and a document laid out in pages for the printer or the preview. A caller writes into
 * doc_, calls AtualizarRelatorio to fill the text box, then shows the window. FormShow sets the
 * buttons from what the report holds at that moment. Printing and preview both go through
 * DocumentoImpresso, so they share one layout. Opening the preview swaps the toolbars and the
 * central widget, and the visibility of Panel1 is what tells which mode is on.
 */
#include "f_rtf.h"

#include "Arquivos.h"
#include "Texto.h"
#include "PaginacaoTexto.h"
#include "TextoQt.h"
#include "TextoRicoQt.h"
#include "Ui.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int LarguraColunaTexto = 630;
// Given to setDocumentMargin, which applies it on all four sides of the text, not just the left.
constexpr int MargemEsquerda = 20;
// Percentages as the list shows them. Position 6 is "100", and the constructor and
// SpeedButton3Click select it by that number, so an entry put in before it means changing both.
const char* const Zooms[] = {"10", "25", "50", "70", "80", "90", "100", "110", "120", "130", "140", "150", "175", "200"};
constexpr int TentativasNome = 100;

// An existing file can be replaced when it is a regular file we may write; a folder or a
// write-protected file keeps its name and the report goes under another.
bool PodeUsarNome(const std::string& nome) {
    const auto p = plat::CaminhoNativo(nome);
    std::error_code ec;
    // symlink_status does not follow links: a link whose target is gone still counts as existing,
    // and the next test then refuses the name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    if (!std::filesystem::is_regular_file(std::filesystem::status(p, ec))) return false;
    return ::access(p.c_str(), W_OK) == 0;
}

// Cuts by length, so what ExtrairExtensao returns has to be the tail of the name.
std::string SemExtensao(const std::string& nome) {
    return nome.substr(0, nome.size() - plat::ExtrairExtensao(nome).size());
}

QPushButton* Botao(QWidget* pai, const char* nome, const char* texto, const char* dica) {
    auto* b = new QPushButton(plat::AnsiParaQString(texto), pai);
    b->setObjectName(plat::AnsiParaQString(nome));
    if (dica) b->setToolTip(plat::AnsiParaQString(dica));
    // In a QDialog push buttons are auto-default, and Enter would press one of them; here Enter
    // must not save or print.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The extra style goes in last so that the positions of the styles already in the sheet do not
// move.
plat::DocumentoRico DocumentoRelatorioVisualizador() {
    plat::DocumentoRico d = plat::DocumentoRelatorio(8);
    d.EstilosTexto.push_back({"co new", "Courier New", 8, 0x000000});
    return d;
}

bool SalvarRelatorioRtf(const plat::DocumentoRico& doc, std::string_view nome, std::string* tomado) {
    std::string candidato = plat::TrocarExtensao(nome, ".rtf");
    int tentativa = 0;
    while (!PodeUsarNome(candidato)) {
        // The plain name and up to 100 numbered ones are tested before giving up.
        if (++tentativa > TentativasNome) {
            plat::Ui().MostrarMensagem("Não foi possível exibir retatório utilizando o editor padrão do sistema!");
            return false;
        }
        candidato = SemExtensao(candidato) + std::to_string(tentativa) + ".rtf";
    }
    // Pictures stand centred in the saved file.
    plat::DocumentoRico copia = doc;
    // Done on a copy: the report on screen and in print keeps its own picture alignment.
    for (auto& item : copia.Itens)
        if (auto* f = std::get_if<plat::Figura>(&item)) f->Alinhamento = plat::Alinhar::Centro;
    if (!plat::SalvarRtf(candidato, copia)) {
        plat::Ui().MostrarMensagem("Não foi possível salvar o relatório em " + candidato + ".");
        return false;
    }
    // Set only after the save succeeded; on failure the caller's string is left as it was.
    if (tomado) *tomado = candidato;
    return true;
}

Tfrtf::Tfrtf(QWidget* dono) : QDialog(dono), doc_(DocumentoRelatorioVisualizador()) {
    setObjectName(QStringLiteral("frtf"));
    setWindowTitle(plat::AnsiParaQString("Relatório"));
    setMinimumWidth(500);
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* l3 = new QHBoxLayout(Panel3);
    SpeedButton1 = Botao(Panel3, "SpeedButton1", "Salvar", "Salvar relatório");
    SpeedButton2 = Botao(Panel3, "SpeedButton2", "Imprimir", "Imprimir relatório");
    SpeedButton3 = Botao(Panel3, "SpeedButton3", "Preview", "Preview da impressão");
    SpeedButton4 = Botao(Panel3, "SpeedButton4", "Fechar", nullptr);
    for (auto* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        l3->addWidget(b);
    l3->addStretch();
    corpo->addWidget(Panel3);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* l1 = new QHBoxLayout(Panel1);
    bit_menosz = Botao(Panel1, "bit_menosz", "-", nullptr);
    BitBtn3 = Botao(Panel1, "BitBtn3", "+", nullptr);
    cb_z = new QComboBox(Panel1);
    cb_z->setObjectName(QStringLiteral("cb_z"));
    for (const char* z : Zooms)
        cb_z->addItem(plat::AnsiParaQString(z));
    cb_z->setCurrentIndex(6);
    SpeedButton5 = Botao(Panel1, "SpeedButton5", "Sair", "Sair do Preview");
    BitBtn1 = Botao(Panel1, "BitBtn1", "<", "Página anterior");
    BitBtn2 = Botao(Panel1, "BitBtn2", ">", "Página seguinte");
    lbl_np = new QLabel(Panel1);
    lbl_np->setObjectName(QStringLiteral("lbl_np"));
    lbl_np->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    for (QWidget* w : std::initializer_list<QWidget*>{bit_menosz, BitBtn3, cb_z, SpeedButton5, BitBtn1, BitBtn2, lbl_np})
        l1->addWidget(w);
    l1->addStretch();
    // Hidden from the start because EmPreview reads this state; a visible Panel1 would mean
    // preview mode.
    Panel1->hide();
    corpo->addWidget(Panel1);

    Panel2 = new QLabel(plat::AnsiParaQString("Gerando vizualização da impressão. . . "), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Not in the layout, so it floats over the other widgets and SpeedButton3Click has to size and
    // place it.
    Panel2->hide();

    rv = new QTextEdit(this);
    rv->setObjectName(QStringLiteral("rv"));
    rv->setReadOnly(true);
    // The text column stays 630 pixels wide whatever the window's width.
    rv->setLineWrapMode(QTextEdit::FixedPixelWidth);
    rv->setLineWrapColumnOrWidth(LarguraColunaTexto);
    rv->document()->setDocumentMargin(MargemEsquerda);
    corpo->addWidget(rv, 1);

    rvp_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The same margins and resolution as the printer in SpeedButton2Click. If they differ, the
    // preview breaks pages where the print does not.
    rvp_->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    rvpv = new QPrintPreviewWidget(rvp_.get(), this);
    rvpv->setObjectName(QStringLiteral("rvpv"));
    rvpv->setZoomMode(QPrintPreviewWidget::CustomZoom);
    rvpv->hide();
    corpo->addWidget(rvpv, 1);
    connect(rvpv, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        // Outside the preview textoPreview_ is null and nothing is painted.
        if (textoPreview_) textoPreview_->print(p);
    });
    connect(rvpv, &QPrintPreviewWidget::previewChanged, this, [this] {
        ZoomMudou(int(std::lround(rvpv->zoomFactor() * 100)));
        EscreverPagina();
    });
    // Wheel events reach the preview's inner widgets first, so a filter on rvpv alone would miss
    // them.
    for (QWidget* w : rvpv->findChildren<QWidget*>())
        w->installEventFilter(this);
    rvpv->installEventFilter(this);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { close(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { MudarPagina(2); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { MudarPagina(1); });
    connect(bit_menosz, &QPushButton::clicked, this, [this] { bit_menoszClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // activated comes only from the user's own choice, so ZoomMudou can select an item without
    // setting the zoom again.
    connect(cb_z, &QComboBox::activated, this, [this] { cb_zChange(); });

    // A desktop smaller than the form shrinks it; it opens centred.
    resize(900, 500);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // A desktop 480 pixels high gives a window of 420; one 800 wide gives 740. The minimum
        // width of 500 still holds.
        if (area.height() < height()) resize(width(), area.height() - 60);
        if (area.width() < width()) resize(area.width() - 60, height());
        move(area.center() - rect().center());
    }
}

// Defined here because the header only forward-declares QPrinter and QTextDocument, and unique_ptr
// needs the full types to delete them.
Tfrtf::~Tfrtf() = default;

void Tfrtf::AtualizarRelatorio() {
    plat::PreencherQTextDocument(doc_, *rv->document());
    // Set again after filling, so the margin stands whatever the filling did to it.
    rv->document()->setDocumentMargin(MargemEsquerda);
}

void Tfrtf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrtf::FormShow() {
    bit_relClick();
    const bool temLinhas = !doc_.Vazio();
    // An empty report can only be closed. This is decided on showing, so a report written later
    // does not enable the buttons until the next show.
    for (auto* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setEnabled(temLinhas);
}

void Tfrtf::bit_relClick() {
    rv->show();
    rvpv->hide();
}

bool Tfrtf::EmPreview() const {
    // isHidden and not isVisible, which would also be false while the dialog itself is not on
    // screen.
    return !Panel1->isHidden();
}

void Tfrtf::SpeedButton1Click() {
    plat::DialogoArquivo d;
    d.Titulo = "LIG:: Salvar como";
    d.Filtro = "Arquivos RTF|*.rtf";
    const auto r = plat::Ui().DialogoSalvar(d);
    if (r.ok) SalvarRelatorio(r.caminho);
}

// The page size is the area inside the margins: A4 with 20 mm margins gives 170 by 257 mm. Each
// call builds a new document, so later changes to doc_ do not reach one already made.
std::unique_ptr<QTextDocument> Tfrtf::DocumentoImpresso(const QPrinter& impressora) const {
    // On the printer's page as the results page prints a report: the report's own sizes, its
    // headings with what they lead to, its tables' header rows atop every page they go on to.
    return plat::DocumentoEmPaginas(doc_, impressora.pageRect(QPrinter::Millimeter).size(),
                                    plat::EstilosComNome(doc_, {"Titulo", "SubTitulo"}));
}

bool Tfrtf::Imprimir(QPrinter& impressora) {
    // An empty report is not laid out at all; the null pointer leads to the same message as a
    // document without pages.
    const auto texto = doc_.Vazio() ? nullptr : DocumentoImpresso(impressora);
    if (!texto || texto->pageCount() < 1) {
        plat::Ui().MostrarMensagem("Não há dados para imprimir!");
        return false;
    }
    impressora.setDocName(QStringLiteral("QuelmarLIG"));
    // One copy, whatever the printer's own settings ask for.
    impressora.setCopyCount(1);
    impressora.setCollateCopies(false);
    texto->print(&impressora);
    return true;
}

void Tfrtf::SpeedButton2Click() {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // The result is not needed, since Imprimir shows its own message.
    Imprimir(impressora);
}

void Tfrtf::SpeedButton3Click() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Panel2->adjustSize();
    Panel2->move(rect().center() - Panel2->rect().center());
    Panel2->show();
    Panel2->raise();
    // Painted at once: the layout below keeps the event loop busy, and a normal update would come
    // only after it.
    Panel2->repaint();
    cb_z->setCurrentIndex(6);
    // Must come before updatePreview, which asks for the pages through paintRequested and would
    // find no document to print.
    textoPreview_ = DocumentoImpresso(*rvp_);
    rvpv->setZoomFactor(1.0);
    rvpv->updatePreview();
    rvpv->show();
    rv->hide();
    QGuiApplication::restoreOverrideCursor();
    Panel1->show();
    Panel2->hide();
    Panel3->hide();
    EscreverPagina();
}

void Tfrtf::SpeedButton5Click() {
    rv->show();
    rvpv->hide();
    // The pages are laid out anew at each opening, so they need not be kept.
    textoPreview_.reset();
    Panel3->show();
    Panel2->hide();
    Panel1->hide();
}

void Tfrtf::EscreverPagina() {
    lbl_np->setText(plat::AnsiParaQString("Página ") + QString::number(rvpv->currentPage()) + QStringLiteral(" de ") +
                    QString::number(rvpv->pageCount()));
}

void Tfrtf::MudarPagina(int tipo) {
    const int atual = rvpv->currentPage();
    // Pages count from 1; on the first or last page the request is ignored.
    if (tipo == 2 && atual > 1) rvpv->setCurrentPage(atual - 1);
    else if (tipo == 1 && atual < rvpv->pageCount()) rvpv->setCurrentPage(atual + 1);
    EscreverPagina();
}

void Tfrtf::cb_zChange() {
    bool ok = false;
    const int p = cb_z->currentText().toInt(&ok);
    // Compared as rounded percentages because the factor is a fraction: 1.1 * 100 is not exactly
    // 110. An equal zoom is not set again.
    if (ok && p > 0 && std::lround(rvpv->zoomFactor() * 100) != p) rvpv->setZoomFactor(p / 100.0);
}

void Tfrtf::bit_menoszClick() {
    if (cb_z->currentIndex() > 0) cb_z->setCurrentIndex(cb_z->currentIndex() - 1);
    // setCurrentIndex does not emit activated, so the new zoom has to be applied by hand.
    cb_zChange();
}

void Tfrtf::BitBtn3Click() {
    if (cb_z->currentIndex() < cb_z->count() - 1) cb_z->setCurrentIndex(cb_z->currentIndex() + 1);
    cb_zChange();
}

void Tfrtf::ZoomMudou(int percentual) {
    const QString texto = QString::number(percentual);
    int i = cb_z->findText(texto);
    // A zoom that is not in the list, such as 137, gets an item at the end, and findText finds it
    // the next time.
    if (i < 0) {
        cb_z->addItem(texto);
        i = cb_z->count() - 1;
    }
    cb_z->setCurrentIndex(i);
}

void Tfrtf::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // The first Escape goes back to the report and a second one closes the window; QDialog
        // alone would close it at once.
        if (EmPreview()) SpeedButton5Click();
        else close();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Tfrtf::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Wheel && EmPreview()) {
        // Wheel down goes back a page, wheel up forward.
        MudarPagina(static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 2 : 1);
        // Swallowed, so that the preview does not also scroll by itself.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
