/*
 * Chooses between the system's printers and an A4 PDF page, and opens print jobs on whichever is
 * current. Impressora() hands out one shared service, made on first use. Inside ImpressoraQt a
 * null QPrinter means the PDF is current, and the measures, setters, set-up dialog and job start
 * branch on it. Orientation and copies are also kept as fields, so they exist without a QPrinter
 * and are applied again when a job starts.
 */
#include "Impressora.h"

#include "CanvasImpressora.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace plat {

namespace {
std::unique_ptr<ServicoImpressora>& Instalado() {
    static std::unique_ptr<ServicoImpressora> servico;
    return servico;
}

// The PDF file's page: A4 without margins, as the PDF canvas writes it.
QPageLayout PaginaPdf(bool paisagem) {
    return QPageLayout(QPageSize(QPageSize::A4), paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}
} // namespace

ServicoImpressora& Impressora() {
    auto& s = Instalado();
    if (!s) s = std::make_unique<ImpressoraQt>();
    return *s;
}

void DefinirImpressora(std::unique_ptr<ServicoImpressora> servico) {
    // Destroys the service held before, so a reference obtained earlier from Impressora() must not
    // be used after this.
    Instalado() = std::move(servico);
}

struct ImpressoraQt::Dados {
    std::unique_ptr<QPrinter> impressora; // the current system printer; none for the PDF file
};

ImpressoraQt::ImpressoraQt() : d_(std::make_unique<Dados>()) {
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        impressoras_.push_back(QStringParaAnsi(n));
    const std::string padrao = QStringParaAnsi(QPrinterInfo::defaultPrinterName());
    // An empty or unlisted default name is not found, and the PDF position is chosen instead.
    const auto achada = std::find(impressoras_.begin(), impressoras_.end(), padrao);
    Selecionar(achada != impressoras_.end() ? static_cast<int>(achada - impressoras_.begin())
                                            : static_cast<int>(impressoras_.size()));
}

// Defined here because unique_ptr needs the complete Dados to destroy it, and the header only
// declares it.
ImpressoraQt::~ImpressoraQt() = default;

std::vector<std::string> ImpressoraQt::Nomes() const {
    std::vector<std::string> nomes = impressoras_;
    nomes.emplace_back(NomeImpressoraPdf);
    return nomes;
}

// With two installed printers, 0 and 1 are theirs, 2 is the PDF and 3 is ignored. A system printer
// replaces the orientation and copies with its own; the PDF keeps those already set.
void ImpressoraQt::Selecionar(int indice) {
    if (indice < 0 || indice > static_cast<int>(impressoras_.size())) return;
    atual_ = indice;
    d_->impressora.reset();
    if (indice == static_cast<int>(impressoras_.size())) return;
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setPrinterName(AnsiParaQString(impressoras_[indice]));
    paisagem_ = p->pageLayout().orientation() == QPageLayout::Landscape;
    copias_ = std::max(1, p->copyCount());
    d_->impressora = std::move(p);
}

void ImpressoraQt::DefinirPaisagem(bool paisagem) {
    paisagem_ = paisagem;
    if (d_->impressora)
        d_->impressora->setPageOrientation(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void ImpressoraQt::DefinirCopias(int copias) {
    // Zero or a negative count becomes 1.
    copias_ = std::max(1, copias);
    if (d_->impressora) d_->impressora->setCopyCount(copias_);
}

int ImpressoraQt::LarguraPagina() const {
    if (d_->impressora) return d_->impressora->width();
    return PaginaPdf(paisagem_).paintRectPixels(ResolucaoPdf).width();
}

int ImpressoraQt::AlturaPagina() const {
    if (d_->impressora) return d_->impressora->height();
    return PaginaPdf(paisagem_).paintRectPixels(ResolucaoPdf).height();
}

int ImpressoraQt::Resolucao() const {
    return d_->impressora ? d_->impressora->resolution() : ResolucaoPdf;
}

// A4 is 595 points wide, so upright at 600 dpi the PDF page has 4958 pixels, which gives about
// 209.89 mm rather than 210.
double ImpressoraQt::LarguraMm() const {
    if (d_->impressora) return d_->impressora->widthMM();
    // From the page's pixels, which the page size rounds to whole points.
    return LarguraPagina() * 25.4 / ResolucaoPdf;
}

bool ImpressoraQt::Configurar(QWidget* dono) {
    // The PDF file has nothing to set up beyond the form's own choices, and without a screen
    // no one could answer the dialog.
    if (!d_->impressora || SemTela()) return false;
    QPageSetupDialog dialogo(d_->impressora.get(), dono);
    if (dialogo.exec() != QDialog::Accepted) return false;
    // The dialog changes the QPrinter itself, so the field is read back; otherwise the next job
    // would restore the old orientation.
    paisagem_ = d_->impressora->pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}

std::unique_ptr<CanvasImpressora> ImpressoraQt::IniciarTrabalho(std::string_view titulo, std::string& erro) {
    // Cleared first, since the return after a cancelled save dialog leaves it untouched.
    erro.clear();
    if (d_->impressora) {
        QPrinter& p = *d_->impressora;
        p.setDocName(AnsiParaQString(titulo));
        p.setCopyCount(copias_);
        p.setPageOrientation(paisagem_ ? QPageLayout::Landscape : QPageLayout::Portrait);
        auto canvas = std::make_unique<CanvasImpressora>(p);
        if (!canvas->Iniciar()) {
            // The index is in range here: a QPrinter exists only while atual_ points at an
            // installed printer.
            erro = "Não foi possível iniciar a impressão em " + impressoras_[atual_] + ".";
            return nullptr;
        }
        return canvas;
    }
    DialogoArquivo d;
    d.Titulo = "Imprimir em arquivo PDF";
    d.Filtro = "Arquivos PDF (*.pdf)|*.pdf";
    d.ExtensaoPadrao = "pdf";
    d.NomeArquivo = std::string(titulo) + ".pdf";
    d.ConfirmarSobrescrever = true;
    d.ArquivoDeveExistir = false;
    const ResultadoArquivo r = Ui().DialogoSalvar(d);
    if (!r.ok) return nullptr;
    auto canvas = CanvasImpressora::ParaPdf(r.caminho, ResolucaoPdf, paisagem_);
    if (!canvas || !canvas->Iniciar()) {
        // ParaPdf may give no canvas at all, so only an existing one that failed to start is
        // aborted.
        if (canvas) canvas->Abortar();
        erro = "Não foi possível criar o arquivo " + r.caminho + ".";
        return nullptr;
    }
    return canvas;
}

} // namespace plat
