// A report on paper against the same report written plainly, in one run: the linear analysis
// report of a generated frame (PorticoGerado.h, analysed by the analysis library) and its design
// report, each at one size and at twice that. For each: the plain RTF writer against "Salvar Rel."
// (the pages laid out here, headings, header rows and tied rows kept with what follows), and the
// plain print of the paper document against the print with those keep rules, both to a PDF, and
// the print of the report as the results page shows it ("shown": no header repeated, nothing kept).
// Prints one line per report with the ratios the save and the print aim at:
//   paged/plain <= 3 and doubled/single <= 2.2.
// "layout" is the report filled into the toolkit's text document and laid out once on the RTF's
// page, nothing else (the paged save no longer does it; the print lays its pieces out to paint
// them).
//
//   bench_relatorio [NXxNYxNZ of the linear report's frame] [NXxNYxNZ of the design report's]
// (defaults 10x10x8, 1,960 bars, and 5x5x7, 390 bars; the doubled frames have twice the levels).
// BENCH_SEM_IMPRESSAO=1 times the saves only (the prints of the larger reports take minutes);
// BENCH_SO_MANTIDA=1 the saves and the print with the keep rules. BENCH_SEM_DISPOSICAO=1 leaves out
// the toolkit's layout of the whole report ("layout"), which neither the save nor the print does.
// BENCH_RELATORIO_LIMITE=<seconds> skips a paged save or keep-rule print of a size once the one
// before it took longer than that (the old code grew faster than the square of the report).
// BENCH_SO_PAGINAS=1 lays the pages out and paints nothing: the paged save and the document the kept
// print would paint, laid out whole ("pages"); all of it in PaginasSemPintar, for an instruction
// count of that alone (callgrind --toggle-collect=*PaginasSemPintar*). BENCH_SO_PAGINAS=simples: the
// document the plain print would paint, laid out whole. BENCH_SEM_DOBRO=1 leaves out the reports of
// twice the size.
//
// BENCH_VISUALIZADOR=N (rows, default 2000) times instead the material list of N profile and steel
// pairs and of 2N: its writing, and the report viewer filled with it and shown (AtualizarRelatorio,
// the viewer's layout and painting of it), processor seconds, with the ratios of the two sizes.
// BENCH_PINTURA=1 times instead the painting of the kept print of the linear report of the first
// frame: its pages laid out once, then its first 200 pages and its last 200 printed to a PDF,
// processor seconds of each and their ratio, also by line painted (a page of the later tables holds
// two or three times the lines of one of the first: the ratio a line is what the place of a page
// costs) (callgrind --toggle-collect=*PintarPaginas* for the instructions of the two alone);
// BENCH_PINTURA=faixas also 100 pages out of every 200, each range's time a page and a line.
// Both also print the report's end alone (its shortest run of last items that fills 200 pages)
// and time its last 200 pages: the same pages as the whole's last 200, painted at a place a few
// hundred pages from the start of a print, their ratio what the place of a page costs. And the
// report's last table printed over and over to 2,000 pages or more: a print whose pages all hold
// alike, its first 200 pages and its last timed.
#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Aplicacao.h"
#include "ArquivosAnalise.h"
#include "BenchComum.h"
#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "PorticoGerado.h"
#include "Texto.h"
#include "TextoRico.h"
#include "PaginacaoTexto.h"
#include "TextoRicoQt.h"
#include "UiRoteiro.h"
#include "f_rtf.h"

#include <QCoreApplication>
#include <QTextEdit>

namespace {

using namespace bench;

double Agora() {
    return Relogio();
}

// The frame generated and analysed by the "ANAL" command; the linear report as the analysis
// wrote it, and the design report as the results page makes it (every item, every bar with a
// design record).
struct Relatorios {
    plat::DocumentoRico Linear, Projeto;
    int Barras = 0;
};

std::optional<Relatorios> Gerar(const Quadro& q, bool linear, bool projeto) {
    std::vector<std::string> mensagens;
    auto v = VistaComMensagens(mensagens);
    GerarPortico(*v, q[0], q[1], q[2]);
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise)) {
        std::fprintf(stderr, "segora: %s\n", biblioteca.Erro().c_str());
        return std::nullopt;
    }
    analise::LigarServicosAnalise(*v, biblioteca, nullptr);
    v->ExecutarComando("ANAL", plat::OrigemTeclado);
    if (!v->Modelo->Analisado) {
        std::fprintf(stderr, "bench_relatorio: the analysis of %s failed\n", NomeQuadro(q).c_str());
        for (const std::string& m : mensagens)
            std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
        return std::nullopt;
    }
    Relatorios r;
    CModelo& m = *v->Modelo;
    r.Barras = m.Geometria.Barras.Count();
    if (linear) {
        auto doc = plat::CarregarDocumento(v->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase + ".rvf");
        if (!doc) return std::nullopt;
        r.Linear = std::move(*doc);
    }
    if (projeto) {
        for (int i = 0; i < r.Barras; ++i) {
            S_DadosDimensionamento& d = *m.Geometria.Barras.Barra(i)->Dimensionamento;
            std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 310 x 52.0");
            std::snprintf(d.Aco, sizeof d.Aco, "%s", "MR250");
            d.PesoLinear = 52;
            d.SolNMax = 10, d.ResNMax = 900;
            d.SolNMin = -20, d.ResNMin = -800;
            d.SolVy = d.SolVz = 5, d.ResVy = d.ResVz = 400;
            d.SolMy = d.SolMz = 12, d.ResMy = d.ResMz = 90;
            d.MascaraRazoes = 1;
            d.Razoes[0] = 0.5f;
        }
        std::memset(m.TextoRelatorio + 50, 1, 14); // every item of the design report
        r.Projeto = plat::DocumentoRelatorio(8);
        m.RelatorioDimensionamento(r.Projeto, "01/01/2024", "12:00");
    }
    biblioteca.Liberar();
    return r;
}

struct Tempos {
    double RtfSimples = -1, RtfPaginas = -1, ImpressaoSimples = -1, ImpressaoMantida = -1, Disposicao = -1,
           ImpressaoTela = -1;
    std::size_t Bytes = 0;
};

// The paged save and the document the kept print would paint, laid out whole. Seconds.
__attribute__((noinline)) double PaginasSemPintar(const plat::DocumentoRico& doc, const std::string& pasta,
                                                  QSizeF pagina, const std::function<bool(int)>& titulo) {
    const double t0 = Agora();
    if (std::string(std::getenv("BENCH_SO_PAGINAS")) == "simples") {
        plat::DocumentoEmPaginas(doc, pagina, nullptr)->documentLayout()->documentSize();
        return Agora() - t0;
    }
    if (!plat::SalvarRtfEmPaginas(pasta + "/paginas.rtf", doc, titulo)) std::fprintf(stderr, "could not save\n");
    plat::DocumentoEmPaginas(doc, pagina, titulo)->documentLayout()->documentSize();
    return Agora() - t0;
}

Tempos Medir(const plat::DocumentoRico& doc, const std::string& pasta, double limite, const Tempos* anterior) {
    const auto titulo = plat::EstilosComNome(doc, {"Titulo", "SubTitulo"});
    Tempos t;
    if (std::getenv("BENCH_SO_PAGINAS")) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        t.RtfPaginas = PaginasSemPintar(doc, pasta, impressora.pageRect(QPrinter::Millimeter).size(), titulo);
        return t;
    }
    double t0 = Agora();
    {
        const std::string rtf = plat::GravarRtf(doc, plat::TitulosComOSeguinte(doc, titulo));
        t.Bytes = rtf.size();
        plat::GravacaoSegura g(pasta + "/simples.rtf");
        if (!(g.Aberto() && g.Escrever(rtf) && g.Confirmar())) std::fprintf(stderr, "could not write the RTF\n");
    }
    t.RtfSimples = Agora() - t0;
    if (!std::getenv("BENCH_SEM_DISPOSICAO")) {
        t0 = Agora();
        QTextDocument texto;
        texto.setUndoRedoEnabled(false);
        plat::PreencherQTextDocument(doc, texto);
        texto.setDocumentMargin(0);
        texto.setPageSize(QSizeF(plat::LarguraUtilPaginaRtf, plat::AlturaUtilPaginaRtf));
        texto.documentLayout()->documentSize();
        t.Disposicao = Agora() - t0;
    }
    if (!anterior || (anterior->RtfPaginas >= 0 && anterior->RtfPaginas < limite)) {
        t0 = Agora();
        if (!plat::SalvarRtfEmPaginas(pasta + "/paginas.rtf", doc, titulo)) std::fprintf(stderr, "could not save\n");
        t.RtfPaginas = Agora() - t0;
    }

    if (std::getenv("BENCH_SEM_IMPRESSAO")) return t;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QSizeF pagina = impressora.pageRect(QPrinter::Millimeter).size();
    const bool soMantida = std::getenv("BENCH_SO_MANTIDA") != nullptr;
    t0 = Agora();
    if (!soMantida) {
        // The report as the results page shows it (its tables' lines stacked in one row), printed
        // as it is: no header repeated, nothing kept.
        impressora.setOutputFileName(QString::fromStdString(pasta + "/tela.pdf"));
        QTextDocument texto;
        texto.setUndoRedoEnabled(false);
        plat::PreencherQTextDocument(doc, texto);
        texto.setDocumentMargin(0);
        texto.setPageSize(pagina * (96.0 / 25.4));
        texto.print(&impressora);
    }
    t.ImpressaoTela = soMantida ? -1 : Agora() - t0;
    t0 = Agora();
    if (!soMantida) {
        impressora.setOutputFileName(QString::fromStdString(pasta + "/simples.pdf"));
        plat::DocumentoEmPaginas(doc, pagina, nullptr)->print(&impressora);
    }
    t.ImpressaoSimples = soMantida ? -1 : Agora() - t0;
    if (!anterior || (anterior->ImpressaoMantida >= 0 && anterior->ImpressaoMantida < limite)) {
        t0 = Agora();
        impressora.setOutputFileName(QString::fromStdString(pasta + "/mantida.pdf"));
        plat::DocumentoEmPaginas(doc, pagina, titulo)->print(&impressora);
        t.ImpressaoMantida = Agora() - t0;
    }
    return t;
}

void Linha(const char* nome, const Quadro& q, int barras, const Tempos& t, const Tempos* simples) {
    const auto razao = [](double a, double b) { return a >= 0 && b > 0 ? a / b : -1.0; };
    if (std::getenv("BENCH_SO_PAGINAS")) {
        std::printf("%-8s %-9s %6d bars  pages %8.3f s", nome, NomeQuadro(q).c_str(), barras, t.RtfPaginas);
        if (simples) std::printf("  doubled: x%4.2f", razao(t.RtfPaginas, simples->RtfPaginas));
        std::printf("\n");
        std::fflush(stdout);
        return;
    }
    std::printf("%-8s %-9s %6d bars %7.2f MB  rtf %7.3f s  layout %7.3f s (x%5.1f)  paged %8.3f s (x%5.2f)  shown %7.3f s"
                "  print %7.3f s  kept %8.3f s (x%5.2f print, x%5.2f shown)",
                nome, NomeQuadro(q).c_str(), barras, double(t.Bytes) / (1024.0 * 1024.0), t.RtfSimples, t.Disposicao,
                razao(t.Disposicao, t.RtfSimples), t.RtfPaginas, razao(t.RtfPaginas, t.RtfSimples), t.ImpressaoTela,
                t.ImpressaoSimples, t.ImpressaoMantida, razao(t.ImpressaoMantida, t.ImpressaoSimples),
                razao(t.ImpressaoMantida, t.ImpressaoTela));
    if (simples)
        std::printf("  doubled: layout x%4.2f paged x%4.2f shown x%4.2f print x%4.2f kept x%4.2f",
                    razao(t.Disposicao, simples->Disposicao), razao(t.RtfPaginas, simples->RtfPaginas),
                    razao(t.ImpressaoTela, simples->ImpressaoTela), razao(t.ImpressaoSimples, simples->ImpressaoSimples),
                    razao(t.ImpressaoMantida, simples->ImpressaoMantida));
    std::printf("\n");
    std::fflush(stdout);
}

// The material list of `pares` profile and steel pairs (a frame whose bars take as many profiles)
// in the report viewer, as the design page's command fills it and its modal show shows it:
// processor seconds of the list's writing, and of the viewer's AtualizarRelatorio with its layout
// and painting of the report; nothing when the frame has too few bars.
struct TemposLista {
    double Lista = 0, Visualizador = 0;
};
std::optional<TemposLista> ListaNoVisualizador(int pares) {
    auto v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    v->LerConfiguracao();
    v->Exibir->Backup = 0;
    GerarPortico(*v, 10, 10, 2 + pares / 280);
    CListaLinhas& barras = v->Modelo->Geometria.Barras;
    if (barras.Count() < pares) return std::nullopt;
    for (int i = 0; i < barras.Count(); ++i) {
        S_DadosDimensionamento& d = *barras.Barra(i)->Dimensionamento;
        const int k = std::min(i, pares - 1);
        std::snprintf(d.Perfil, sizeof d.Perfil, "W %d x %d.%d", 150 + k / 100, 10 + k % 100, k % 7);
        std::snprintf(d.Aco, sizeof d.Aco, "%s", "MR250");
        d.PesoLinear = 52;
        d.MascaraRazoes = 1;
        d.Razoes[0] = 0.5f;
    }
    Tfrtf visualizador(nullptr);
    visualizador.resize(900, 500);
    TemposLista t;
    double t0 = Processador();
    v->Modelo->ListaMaterial(visualizador.Documento(), "Bench", false);
    t.Lista = Processador() - t0;
    t0 = Processador();
    visualizador.AtualizarRelatorio();
    visualizador.show();
    visualizador.rv->document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    visualizador.rv->viewport()->repaint();
    t.Visualizador = Processador() - t0;
    visualizador.hide();
    return t;
}

// Pages `de` to `ate` (from 1) of the laid-out document printed to a PDF: processor seconds.
__attribute__((noinline)) double PintarPaginas(const QTextDocument& texto, const std::string& pdf, int de, int ate) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(pdf));
    impressora.setPrintRange(QPrinter::PageRange);
    impressora.setFromTo(de, ate);
    const double t0 = Processador();
    texto.print(&impressora);
    return Processador() - t0;
}

// The lines (blocks, a table's cells' included) whose tops stand on pages `de` to `ate`: a page of
// the report's later tables holds two or three times the lines of its first pages, and its
// painting costs so much more wherever the page lies.
long LinhasNasPaginas(const QTextDocument& texto, int de, int ate) {
    const double h = texto.pageSize().height();
    long n = 0;
    for (QTextBlock b = texto.begin(); b.isValid(); b = b.next()) {
        const double y = texto.documentLayout()->blockBoundingRect(b).top();
        n += y >= (de - 1) * h && y < ate * h;
    }
    return n;
}

// The shortest run of the report's last items that lays out on `paginas` pages or more, laid out.
std::unique_ptr<QTextDocument> FimDoRelatorio(const plat::DocumentoRico& doc, QSizeF pagina, int paginas) {
    const auto dispor = [&](std::size_t itens) {
        plat::DocumentoRico fim = doc;
        fim.Itens.erase(fim.Itens.begin(), fim.Itens.end() - std::ptrdiff_t(itens));
        return plat::DocumentoEmPaginas(fim, pagina, plat::EstilosComNome(fim, {"Titulo", "SubTitulo"}));
    };
    std::size_t de = 0, ate = doc.Itens.size(); // too few, enough
    while (ate - de > 1) {
        const std::size_t meio = (de + ate) / 2;
        (dispor(meio)->pageCount() >= paginas ? ate : de) = meio;
    }
    return dispor(ate);
}

// The report's items from its last table on, repeated until they lay out on `paginas` pages or
// more, laid out.
std::unique_ptr<QTextDocument> UltimaTabelaRepetida(const plat::DocumentoRico& doc, QSizeF pagina, int paginas) {
    std::size_t k = doc.Itens.size();
    while (k > 0 && !std::holds_alternative<plat::Tabela>(doc.Itens[k - 1])) --k;
    if (k == 0) return nullptr;
    plat::DocumentoRico um = doc;
    um.Itens.assign(doc.Itens.begin() + std::ptrdiff_t(k - 1), doc.Itens.end());
    const auto estilos = plat::EstilosComNome(um, {"Titulo", "SubTitulo"});
    plat::DocumentoRico muitos = um;
    for (;;) {
        auto texto = plat::DocumentoEmPaginas(muitos, pagina, estilos);
        if (texto->pageCount() >= paginas) return texto;
        // As many more times as the pages short call for, and one: two or three layouts.
        const int vezes = int(muitos.Itens.size() / um.Itens.size()), faltam = paginas - texto->pageCount();
        for (int vez = 0; vez <= faltam * vezes / std::max(texto->pageCount(), 1); ++vez)
            muitos.Itens.insert(muitos.Itens.end(), um.Itens.begin(), um.Itens.end());
    }
}

int MedirPintura(const Quadro& q, const std::string& pasta) {
    const auto r = Gerar(q, true, false);
    if (!r) return 1;
    QPrinter modelo(QPrinter::HighResolution);
    modelo.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    const QSizeF pagina = modelo.pageRect(QPrinter::Millimeter).size();
    const double t0 = Processador();
    const auto texto = plat::DocumentoEmPaginas(r->Linear, pagina, plat::EstilosComNome(r->Linear, {"Titulo", "SubTitulo"}));
    const int paginas = texto->pageCount();
    const double disposicao = Processador() - t0;
    constexpr int Bloco = 200;
    if (paginas < 2 * Bloco) {
        std::fprintf(stderr, "bench_relatorio: %d pages, fewer than %d\n", paginas, 2 * Bloco);
        return 1;
    }
    if (std::string(std::getenv("BENCH_PINTURA")) == "faixas")
        for (int de = 1; de + Bloco / 2 <= paginas + 1; de += Bloco) {
            const double t = PintarPaginas(*texto, pasta + "/faixa.pdf", de, de + Bloco / 2 - 1);
            std::printf("paint    pages %5d to %5d: %5.1f ms a page, %6.1f us a line\n", de, de + Bloco / 2 - 1,
                        1000 * t / (Bloco / 2), 1e6 * t / double(LinhasNasPaginas(*texto, de, de + Bloco / 2 - 1)));
        }
    const double primeiras = PintarPaginas(*texto, pasta + "/primeiras.pdf", 1, Bloco);
    const double ultimas = PintarPaginas(*texto, pasta + "/ultimas.pdf", paginas - Bloco + 1, paginas);
    const double linhasPrimeiras = double(LinhasNasPaginas(*texto, 1, Bloco)),
                 linhasUltimas = double(LinhasNasPaginas(*texto, paginas - Bloco + 1, paginas));
    std::printf("paint    %-9s %6d bars %6d pages  laid out %7.2f s  first %d pages %7.3f s (%5.1f ms a page, %4.1f us a "
                "line)  last %d pages %7.3f s (%5.1f ms a page, %4.1f us a line)  last/first x%4.2f, a line x%4.2f\n",
                NomeQuadro(q).c_str(), r->Barras, paginas, disposicao, Bloco, primeiras, 1000 * primeiras / Bloco,
                1e6 * primeiras / linhasPrimeiras, Bloco, ultimas, 1000 * ultimas / Bloco, 1e6 * ultimas / linhasUltimas,
                ultimas / primeiras, (ultimas / linhasUltimas) / (primeiras / linhasPrimeiras));
    const auto fim = FimDoRelatorio(r->Linear, pagina, Bloco);
    const int n = fim->pageCount();
    const double antes = PintarPaginas(*fim, pasta + "/fim.pdf", n - Bloco + 1, n);
    const double linhasAntes = double(LinhasNasPaginas(*fim, n - Bloco + 1, n));
    std::printf("paint    the report's end alone, %d pages: its last %d pages %7.3f s (%5.1f ms a page, %4.1f us a line, "
                "%.0f lines against the whole's %.0f)  the whole's last %d against them x%4.2f, a line x%4.2f\n",
                n, Bloco, antes, 1000 * antes / Bloco, 1e6 * antes / linhasAntes, linhasAntes, linhasUltimas, Bloco,
                ultimas / antes, (ultimas / linhasUltimas) / (antes / linhasAntes));
    const auto repetida = UltimaTabelaRepetida(r->Linear, pagina, 2000);
    if (!repetida) return 0;
    const int m = repetida->pageCount();
    const double inicio = PintarPaginas(*repetida, pasta + "/repetida.pdf", 1, Bloco),
                 final = PintarPaginas(*repetida, pasta + "/repetida.pdf", m - Bloco + 1, m);
    const double linhasInicio = double(LinhasNasPaginas(*repetida, 1, Bloco)),
                 linhasFinal = double(LinhasNasPaginas(*repetida, m - Bloco + 1, m));
    std::printf("paint    the last table over and over, %d pages: first %d pages %7.3f s (%5.1f ms a page, %4.1f us a line)  "
                "last %d pages %7.3f s (%5.1f ms a page, %4.1f us a line)  last/first x%4.2f, a line x%4.2f\n",
                m, Bloco, inicio, 1000 * inicio / Bloco, 1e6 * inicio / linhasInicio, Bloco, final, 1000 * final / Bloco,
                1e6 * final / linhasFinal, final / inicio, (final / linhasFinal) / (inicio / linhasInicio));
    return 0;
}

int MedirVisualizador(int pares) {
    const auto um = ListaNoVisualizador(pares);
    const auto dois = ListaNoVisualizador(2 * pares);
    if (!um || !dois) return 1;
    std::printf("viewer   material list %6d rows: list %7.3f s, viewer %7.3f s   %6d rows: list %7.3f s, viewer %7.3f s"
                "   doubled: list x%4.2f viewer x%4.2f\n",
                pares, um->Lista, um->Visualizador, 2 * pares, dois->Lista, dois->Visualizador, dois->Lista / um->Lista,
                dois->Visualizador / um->Visualizador);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Quadro linear{10, 10, 8}, projeto{5, 5, 7};
    for (int k = 1; k < argc && k <= 2; ++k) {
        const auto q = LerQuadro(argv[k]);
        if (!q) {
            std::fprintf(stderr, "usage: bench_relatorio [NXxNYxNZ linear] [NXxNYxNZ design]\n");
            return 2;
        }
        (k == 1 ? linear : projeto) = *q;
    }
    const char* l = std::getenv("BENCH_RELATORIO_LIMITE");
    const double limite = l ? std::atof(l) : 1e9;
    const std::string pasta = (fs::temp_directory_path() / ("bench_relatorio_" + std::to_string(getpid()))).string();
    fs::create_directories(pasta);
    plat::UiRoteiro ui;
    const auto app = IniciarProcesso(pasta, ui);

    if (const char* n = std::getenv("BENCH_VISUALIZADOR")) {
        const int r = MedirVisualizador(std::max(1, std::atoi(n) > 0 ? std::atoi(n) : 2000));
        std::error_code ec;
        fs::remove_all(pasta, ec);
        return r;
    }
    if (std::getenv("BENCH_PINTURA")) {
        const int r = MedirPintura(linear, pasta);
        std::error_code ec;
        fs::remove_all(pasta, ec);
        return r;
    }
    std::printf("goal: paged/plain <= 3, kept/print <= 3, doubled/single <= 2.2\n");
    for (const bool ehLinear : {true, false}) {
        Quadro q = ehLinear ? linear : projeto;
        Tempos primeiro;
        for (int vez = 0; vez < (std::getenv("BENCH_SEM_DOBRO") ? 1 : 2); ++vez) {
            if (vez == 1) q[2] = 2 * (q[2] - 1) + 1; // twice the levels of bars
            const auto r = Gerar(q, ehLinear, !ehLinear);
            if (!r) return 1;
            const Tempos t = Medir(ehLinear ? r->Linear : r->Projeto, pasta, limite, vez ? &primeiro : nullptr);
            Linha(ehLinear ? "linear" : "design", q, r->Barras, t, vez ? &primeiro : nullptr);
            if (vez == 0) primeiro = t;
        }
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
    return 0;
}
