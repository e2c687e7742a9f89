#include "FRA_EditorRTF.h"

#include "Arquivos.h"
#include "Texto.h"
#include "Ui.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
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
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zefira {

namespace {

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// A4 portrait at the screen's 96 pixels per inch, which the document's sizes use.
constexpr double kPxPorMm = 96.0 / 25.4;
constexpr double kLarguraA4 = 210.0, kAlturaA4 = 297.0;

bool TerminaComRtf(const std::string& nome) {
    return nome.size() >= 4 && plat::IguaisSemCaixa(std::string_view(nome).substr(nome.size() - 4), ".rtf");
}

} // namespace

bool SalvarDocumento(const std::string& nome, const plat::DocumentoRico& doc) {
    return TerminaComRtf(nome) ? plat::SalvarRtf(nome, doc) : plat::SalvarRvf(nome, doc);
}

// ---------------------------------------------------------------- frame

TfraEditorRTF::TfraEditorRTF(QWidget* dono) : QFrame(dono) {
    setObjectName(QStringLiteral("fraEditorRTF"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    auto acao = [&](const char* texto, const char* nome, auto funcao) {
        QAction* a = ToolBar1->addAction(Q(texto));
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, funcao);
        return a;
    };
    tbNew = acao("Novo", "tbNew", [this] { New(); });
    tbOpen = acao("Abrir", "tbOpen", [this] { Open(); });
    tbSave = acao("Salvar", "tbSave", [this] { Save(); });
    tbSave->setVisible(false);
    tbSaveAs = acao("Salvar como", "tbSaveAs", [this] { SaveAs(); });
    btnPrint = acao("Imprimir", "btnPrint", [this] { btnPrintClick(); });
    btnPrintPreview = acao("Visualizar impressão", "btnPrintPreview", [this] { btnPrintPreviewClick(); });
    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    // The document lives in our model; what is typed here would not reach a saved file.
    rve->setReadOnly(true);
    btnCopy = acao("Copiar", "btnCopy", [this] { rve->copy(); });
    l->addWidget(ToolBar1);
    l->addWidget(ToolBar2);
    ToolBar2->hide();
    l->addWidget(rve, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setMinimumWidth(200);
    l->addWidget(StatusBar1);
}

TfraEditorRTF::~TfraEditorRTF() = default;

void TfraEditorRTF::Init() {
    New();
}

void TfraEditorRTF::Atualizar() {
    plat::PreencherQTextDocument(Documento, *rve->document());
    StatusBar1->setText(Modificado ? QStringLiteral("Modificado") : QString());
}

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
    if (!QuerySave()) return false;
    NomeArquivo.clear();
    Documento.Limpar();
    Modificado = false;
    Atualizar();
    return true;
}

bool TfraEditorRTF::Save() {
    if (NomeArquivo.empty()) return SaveAs();
    if (!SalvarDocumento(NomeArquivo, Documento)) {
        // The old file is kept; the document stays modified.
        plat::Ui().CaixaMensagem("Não foi possível gravar o arquivo " + NomeArquivo, {}, plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        return false;
    }
    Modificado = false;
    StatusBar1->clear();
    return true;
}

bool TfraEditorRTF::SaveAs() {
    plat::DialogoArquivo d;
    d.Filtro = "RichText Format Files (*.rtf)|*.rtf";
    d.ExtensaoPadrao = "rtf";
    d.ConfirmarSobrescrever = true;
    d.ArquivoDeveExistir = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(d);
    if (!r.ok) return false;
    NomeArquivo = r.caminho;
    return Save();
}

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
    auto doc = std::make_unique<QTextDocument>();
    plat::PreencherQTextDocument(Documento, *doc);
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF((kLarguraA4 - 2 * MargemMm) * kPxPorMm, (kAlturaA4 - 2 * MargemMm) * kPxPorMm));
    return doc;
}

void TfraEditorRTF::PreparePrint() {
    MargemMm = 10;
}

void TfraEditorRTF::btnPrintClick() {
    try {
        if (QPrinterInfo::availablePrinters().isEmpty()) throw std::runtime_error("sem impressoras");
        QPrinter impressora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impressora, this);
        if (dialogo.exec() != QDialog::Accepted) return;
        impressora.setPageMargins(QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter);
        impressora.setCopyCount(1);
        impressora.setCollateCopies(false);
        impressora.setDocName(QApplication::applicationName());
        const auto doc = DocumentoPaginado();
        if (doc->pageCount() > 0) doc->print(&impressora);
    } catch (const std::exception&) {
        plat::Ui().CaixaMensagem("Não é possível imprimir pois não existem impressoras instaladas", {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Informacao);
    }
}

void TfraEditorRTF::btnPrintPreviewClick() {
    PreparePrint();
    TfrmPreview preview(window(), *this);
    preview.IrPara(1);
    plat::Ui().ExecutarModal(preview);
}

// ---------------------------------------------------------------- preview

class PaginaPreview : public QWidget {
public:
    PaginaPreview(TfrmPreview& dono, double margemMm)
        : QWidget(&dono), dono_(dono), margem_(margemMm * kPxPorMm) {}
    QSize sizeHint() const override {
        const double z = dono_.zoom_ / 100.0;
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
        p.translate(folha.left() + margem_ * z, folha.top() + margem_ * z);
        p.scale(z, z);
        const double topo = (dono_.pagina_ - 1) * pagina.height();
        p.translate(0, -topo);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, topo, pagina.width(), pagina.height());
        p.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&p, ctx);
    }

private:
    TfrmPreview& dono_;
    double margem_;
};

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
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, funcao);
        topo->addWidget(b);
        return b;
    };
    Primeira = botao("Primeira", "Primeira", [this] { IrPara(1); });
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
    rolagem->setWidget(rvpp);
    l->addWidget(rolagem, 1);
    connect(cmb, qOverload<int>(&QComboBox::activated), this, [this](int) { AplicaZoom(); });
    // Enter and leaving the box both end the editing.
    connect(cmb->lineEdit(), &QLineEdit::editingFinished, this, [this] { AplicaZoom(); });
    DefinirZoom(100);
}

TfrmPreview::~TfrmPreview() = default;

int TfrmPreview::Paginas() const {
    return doc_->pageCount();
}

void TfrmPreview::IrPara(int pagina) {
    pagina_ = std::clamp(pagina, 1, std::max(1, Paginas()));
    Label1->setText(QStringLiteral("%1 de %2").arg(pagina_).arg(Paginas()));
    rvpp->update();
}

void TfrmPreview::DefinirZoom(int percentual) {
    zoom_ = percentual;
    cmb->setEditText(QStringLiteral("%1%").arg(zoom_));
    rvpp->resize(rvpp->sizeHint());
    rvpp->update();
}

void TfrmPreview::AplicaZoom() {
    const std::string texto = plat::Aparar(plat::QStringParaAnsi(cmb->currentText()));
    const double larguraFolha = kLarguraA4 * kPxPorMm, alturaFolha = kAlturaA4 * kPxPorMm;
    const QSize area = rvpp->parentWidget() ? rvpp->parentWidget()->size() : rvpp->size();
    if (texto == "Largura da página") {
        DefinirZoom(std::max(1, int((area.width() - 20) * 100 / larguraFolha)));
        return;
    }
    if (texto == "Página inteira") {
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
        if (usados != numero.size()) valor = 0;
    } catch (const std::exception&) {
        valor = 0;
    }
    if (valor < 10 || valor > 500) {
        plat::Ui().CaixaMensagem("Por favor, digite um número de 10 a 500", "Escala", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        cmb->setEditText(QStringLiteral("%1%").arg(zoom_));
        return;
    }
    DefinirZoom(valor);
}

} // namespace zefira
