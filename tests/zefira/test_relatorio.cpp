// The wind report: written by the real library when a stored job is replayed, read back from
// its file and by LibreOffice; the report frame's saving by name and its print preview; the
// writer's headings and texts.
#include "ConversorSoffice.h"
#include "FRA_EditorRTF.h"
#include "F_PressaoDin.h"
#include "Arquivos.h"
#include "PastaTemporaria.h"
#include "U_Redad.h"
#include "U_RichView.h"
#include "ZefiraTeste.h"
#include "FormularioQt.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace zefira_teste;

namespace {

namespace fs = std::filesystem;

class Relatorio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        ASSERT_NE(Lib().handle, nullptr) << dlerror();
    }
    void TearDown() override {
        fs::permissions(pasta_, fs::perms::owner_all);
        std::error_code ec;
        fs::remove_all(pasta_, ec);
    }
    std::string Caminho(const char* nome) const { return (pasta_ / nome).string(); }

    // A two-slope shed answered once through the wizard (V0 40, category I, class A, group
    // 4, four permeable faces), then replayed without a window into a report file.
    S_DadosRedad Replay(const std::string& arquivo, int opcaoS1) {
        S_DadosRedad d = RegistroEditor();
        roteiro_.ui.ResponderModal(plat::PassoDialogo([opcaoS1](QDialog& f) { return PreencherEConcluir(f, opcaoS1); }));
        EXPECT_EQ(Lib().ZefiraEx(&d, 0), 1);
        d.DimH = 4;
        d.DimTetaH1 = 10;
        d.DimP = 5;
        std::strncpy(d.ArquivoRelatorio, arquivo.c_str(), sizeof d.ArquivoRelatorio - 1);
        roteiro_.ui.LimparMostrados();
        EXPECT_EQ(Lib().ZefiraEx(&d, 1), 1);
        for (const auto& m : roteiro_.Mensagens())
            ADD_FAILURE() << plat::AnsiParaUtf8(m);
        return d;
    }

    // The shed's report (S1 option 1) replayed into "vento.rvf" and opened in the editor: false
    // when the file does not load.
    bool ReplayNoEditor(zefira::TfraEditorRTF& ed) {
        const std::string arquivo = Caminho("vento.rvf");
        Replay(arquivo, 1);
        auto doc = plat::CarregarDocumento(arquivo);
        if (!doc) return false;
        ed.Documento = std::move(*doc);
        ed.Atualizar();
        return true;
    }

    fs::path pasta_ = CriarPastaTemporaria("relatorio");
    RoteiroUi roteiro_;
};

std::vector<std::string> Linhas(const plat::DocumentoRico& doc) {
    std::vector<std::string> r;
    std::string t = doc.TextoPlano(), linha;
    for (char c : t) {
        if (c == '\n') {
            r.push_back(linha);
            linha.clear();
        } else if (c != '\r') {
            linha.push_back(c);
        }
    }
    r.push_back(linha);
    return r;
}

bool Contem(const std::vector<std::string>& linhas, const std::string& procurada) {
    return std::find(linhas.begin(), linhas.end(), procurada) != linhas.end();
}

TEST_F(Relatorio, ReplayWritesTheComputedValues) {
    const std::string arquivo = Caminho("vento.rvf");
    const S_DadosRedad d = Replay(arquivo, 3);
    std::string erro;
    const auto doc = plat::CarregarDocumento(arquivo, &erro);
    ASSERT_TRUE(doc) << erro;
    const auto linhas = Linhas(*doc);

    // S1 of a deep valley, S2 of category I class A at z = 4.88 m (below 5 m: 5 m), S3 of group 3,
    // where the wizard starts.
    const double s2 = 1.10 * 1.00 * std::pow(0.5, 0.06);
    const double vk = 40 * 0.9 * s2 * 0.95;
    EXPECT_NEAR(d.FatorS2, s2, 1e-9);
    using zefira::FormataNumero;
    for (const std::string& l :
         {std::string("   3. AÇÃO DO VENTO NA EDIFICAÇÃO"),
          std::string(" 3.1. DETERMINAÇÃO DA PRESSÃO DINÂMICA DO VENTO"),
          std::string(" 3.1.1. Velocidade básica do vento"), std::string(" 3.1.5. Pressão dinâmica"),
          std::string(" 3.2. COEFICIENTES DE FORMA EXTERNO PARA PAREDES DE EDIFICAÇÕES DE PLANTA RETANGULAR"),
          std::string(
              " 3.3. COEFICIENTES DE FORMA EXTERNO PARA TELHADOS COM DUAS ÁGUAS EM EDIFICAÇÕES DE PLANTA "
              "RETANGULAR"),
          std::string(" 3.4. COEFICIENTES DE PRESSÃO INTERNA"), std::string("Vo = 40 m/s"),
          FormataNumero(0.9, "0.00") + "        Vales profundos, protegidos de ventos de qualquer direção",
          std::string("Rugosidade do terreno: categoria I"), std::string("Dimensões da edificação: classe A"),
          FormataNumero(s2, "0.00"), std::string("Edificação Grupo 3"), FormataNumero(0.95, "0.00"),
          FormataNumero(vk, "0.00") + "  m/s        Velocidade característica do vento",
          FormataNumero(vk * vk / 16, "0.00") + "  kgf/m²",
          std::string("Quatro faces igualmente permeáveis:"), std::string("Cpi = -0.3 ou 0"),
          "a = " + FormataNumero(30, "0.00") + " m          Maior dimensão horizontal da edificação"})
        EXPECT_TRUE(Contem(linhas, l)) << plat::AnsiParaUtf8(l) << "\nin:\n"
                                       << plat::AnsiParaUtf8(doc->TextoPlano());

    // The chapter's jump target, and formula pictures read from beside the library (a missing
    // one would be a blank 10 by 10), each on the line of its value, centred on it.
    int pontos = 0, figuras = 0, pequenas = 0, formulas = 0;
    bool velocidade = false;
    for (const auto& item : doc->Itens) {
        if (const auto* p = std::get_if<plat::PontoControle>(&item)) {
            EXPECT_EQ(p->Nome, "Cap. 3. ");
            ++pontos;
        }
        if (const auto* f = std::get_if<plat::Figura>(&item)) {
            ++figuras;
            pequenas += f->Largura <= 10;
        }
        if (const auto* p = std::get_if<plat::Paragrafo>(&item))
            for (const auto& t : p->Trechos)
                if (t.Figura()) {
                    ++figuras;
                    pequenas += t.Largura <= 10;
                    if (t.CentroVertical && p->Trechos.size() == 2 && &t == &p->Trechos[0]) {
                        ++formulas;
                        velocidade |= p->Trechos[1].Texto ==
                                      FormataNumero(vk, "0.00") + "  m/s        Velocidade característica do vento";
                    }
                }
    }
    EXPECT_EQ(pontos, 1);
    EXPECT_GE(figuras, 12);
    EXPECT_EQ(pequenas, 0);
    EXPECT_GE(formulas, 6);
    EXPECT_TRUE(velocidade);

    // A report file that cannot be written fails the replay with a message.
    S_DadosRedad falha = d;
    const std::string invalido = Caminho("nao-existe/vento.rvf");
    std::strncpy(falha.ArquivoRelatorio, invalido.c_str(), sizeof falha.ArquivoRelatorio - 1);
    roteiro_.ui.LimparMostrados();
    EXPECT_EQ(Lib().ZefiraEx(&falha, 1), 0);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "Não foi possível gravar o relatório " + invalido);
}

TEST_F(Relatorio, LibreOfficeReadsTheFactorsOfTheJob) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "LibreOffice is not installed";
    const std::string arquivo = Caminho("vento.RTF");
    const S_DadosRedad d = Replay(arquivo, 3);
    std::string inicio;
    ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, inicio));
    ASSERT_EQ(inicio.rfind("{\\rtf", 0), 0u);
    auto texto = ConverterParaTexto(arquivo);
    ASSERT_TRUE(texto);
    // LibreOffice reads each blank of a run as a six-per-em space and a blank.
    for (std::size_t i; (i = texto->find("\xE2\x80\x86")) != std::string::npos;)
        texto->erase(i, 3);
    const double vk = d.VelocidadeV0 * d.FatorS1 * d.FatorS2 * d.FatorS3;
    using zefira::FormataNumero;
    for (const std::string& valor :
         {std::string("Vo = 40 m/s"), FormataNumero(d.FatorS1, "0.00"), FormataNumero(d.FatorS2, "0.00"),
          FormataNumero(d.FatorS3, "0.00"), FormataNumero(vk * vk / 16, "0.00") + "  kgf/m²",
          std::string("AÇÃO DO VENTO NA EDIFICAÇÃO")})
        EXPECT_NE(texto->find(plat::AnsiParaUtf8(valor)), std::string::npos) << plat::AnsiParaUtf8(valor);
}

TEST_F(Relatorio, PreviewPagesTheReplayedReport) {
    zefira::TfraEditorRTF ed;
    ASSERT_TRUE(ReplayNoEditor(ed));
    const int paginas20 = ed.DocumentoPaginado()->pageCount();
    int paginas = 0;
    std::string inicio, fim, depois;
    roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        auto& p = static_cast<zefira::TfrmPreview&>(d);
        paginas = p.Paginas();
        inicio = A(p.Label1->text());
        p.Ultima->click();
        fim = A(p.Label1->text());
        p.Proxima->click();
        depois = A(p.Label1->text());
        return int(plat::IDOK);
    }));
    ed.btnPrintPreviewClick();
    // The replayed report of a two-slope shed spans several A4 pages; with the preview's
    // 10 mm margins never more than with the designed 20 mm.
    EXPECT_GE(paginas, 3);
    EXPECT_LE(paginas, paginas20);
    EXPECT_EQ(inicio, "1 de " + std::to_string(paginas));
    EXPECT_EQ(fim, std::to_string(paginas) + " de " + std::to_string(paginas));
    EXPECT_EQ(depois, fim);
    EXPECT_EQ(ed.MargemMm, 10);
}

// The report of each building the wizard opened by the editor makes (a two-slope shed, a one-slope
// shed, a circular roof, a multi-storey building), printed to PDF as its print button prints it
// (20 mm margins, and 10 mm after a preview) on A4, Letter and A5 paper, upright and on its side,
// and read back by poppler: every numbered heading is printed, no line is painted over a page's
// edge, and no page but the last ends with a heading (a chapter, a numbered section or subsection,
// a wind direction's caption) nor holds headings alone, unless a picture stands under them there:
// a chain of headings goes whole onto the page of the figure it leads to, the figure made smaller
// where the page holds it only so, never below half its size.
TEST_F(Relatorio, ImpressaoNaoTerminaPaginaComTituloEmCadaEdificacao) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfimages").isEmpty())
        GTEST_SKIP() << "poppler-utils não instalado";
    struct Folha {
        std::string nome;
        QPageSize papel;
        QPageLayout::Orientation orientacao;
    };
    const std::vector<Folha> folhas = {
        {"A4", QPageSize(QPageSize::A4), QPageLayout::Portrait},
        {"A4 deitada", QPageSize(QPageSize::A4), QPageLayout::Landscape},
        {"Carta", QPageSize(QPageSize::Letter), QPageLayout::Portrait},
        {"Carta deitada", QPageSize(QPageSize::Letter), QPageLayout::Landscape},
        {"A5", QPageSize(QPageSize::A5), QPageLayout::Portrait},
        {"A5 deitada", QPageSize(QPageSize::A5), QPageLayout::Landscape}};
    // The two-slope shed's report also on sheets from the height of A5 on its side to that of A3,
    // 210 or 297 mm wide, every 12 mm, with 20 mm margins.
    std::vector<Folha> alturas;
    for (int altura = 148; altura <= 420; altura += 12) {
        const int largura = (altura - 148) % 24 ? 297 : 210;
        alturas.push_back(
            {std::to_string(largura) + "x" + std::to_string(altura),
             QPageSize(QSizeF(largura, altura), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
             QPageLayout::Portrait});
    }
    int lidos = 0;
    for (int tipo = 0; tipo < 4; ++tipo) {
        SCOPED_TRACE("tipo " + std::to_string(tipo));
        std::vector<std::string> titulos, numerados;
        std::vector<std::pair<std::string, double>> pdfs; // with the margin
        S_DadosRedad d = RegistroEditor();
        roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
            Filho<QTabBar>(f, "tabTipoEdificacao")->setCurrentIndex(tipo);
            Digitar(f, "txtDimA", "40");
            Digitar(f, "txtDimB", "20");
            Digitar(f, "txtDimH", "6");
            Digitar(f, "txtDimTeta", "10");
            Digitar(f, "txtDimH1", "3");
            Digitar(f, "txtDimP", "5");
            auto* paginas = Filho<QTabWidget>(f, "PageControl1");
            for (int i = 0; i < 14 && f.result() != plat::IDOK; ++i) {
                if (Pagina(f) == 1) Digitar(f, "txtV0", "40");
                if (Pagina(f) == 8) Clicar(f, "RadioButton18");
                if (Pagina(f) == paginas->count() - 1) {
                    // The report as the wizard shows it, printed as the frame's print button does.
                    auto& ed = *static_cast<zefira::TfraEditorRTF*>(Filho(f, "fraEditorRTF1"));
                    const plat::DocumentoRico& doc = ed.Documento;
                    const auto guardar = [&](const plat::Paragrafo& p) {
                        if (p.Trechos.empty() || p.Trechos[0].Estilo < 1 || p.Trechos[0].Estilo > 3) return;
                        std::istringstream palavras(plat::AnsiParaUtf8(p.Texto()));
                        std::string linha;
                        for (std::string w; palavras >> w;)
                            linha += (linha.empty() ? "" : " ") + w;
                        titulos.push_back(linha);
                        if (std::isdigit(static_cast<unsigned char>(linha[0]))) numerados.push_back(linha);
                    };
                    for (const auto& item : doc.Itens) {
                        if (const auto* p = std::get_if<plat::Paragrafo>(&item)) guardar(*p);
                        if (const auto* t = std::get_if<plat::Tabela>(&item))
                            for (const auto& c : t->Celulas)
                                for (const auto& p : c.Paragrafos)
                                    guardar(p);
                    }
                    std::vector<std::pair<Folha, double>> impressoes;
                    for (const double margem : {20.0, 10.0})
                        for (const Folha& folha : folhas)
                            impressoes.emplace_back(folha, margem);
                    if (tipo == 0)
                        for (const Folha& folha : alturas)
                            impressoes.emplace_back(folha, 20.0);
                    for (const auto& [folha, margem] : impressoes) {
                        ed.MargemMm = margem;
                        const std::string pdf =
                            Caminho(("vento" + std::to_string(tipo) + "-" + std::to_string(int(margem)) +
                                     "-" + folha.nome + ".pdf")
                                        .c_str());
                        QPrinter impressora(QPrinter::HighResolution);
                        impressora.setPageSize(folha.papel);
                        impressora.setPageOrientation(folha.orientacao);
                        impressora.setOutputFormat(QPrinter::PdfFormat);
                        impressora.setOutputFileName(QString::fromStdString(pdf));
                        EXPECT_TRUE(ed.Imprimir(impressora));
                        pdfs.emplace_back(pdf, margem);
                    }
                }
                Clicar(f, "butProximo");
            }
            return f.result();
        }));
        ASSERT_EQ(Lib().ZefiraEx(&d, 0), 1);
        ASSERT_GE(numerados.size(), 8u);
        ASSERT_EQ(pdfs.size(), 2 * folhas.size() + (tipo == 0 ? alturas.size() : 0));
        // A heading's line, or the first or last line of one that wraps.
        const auto titulo = [&](const std::string& l) {
            return std::any_of(titulos.begin(), titulos.end(), [&l](const std::string& t) {
                return t == l || (l.size() >= 8 && l.size() < t.size() &&
                                  (t.compare(0, l.size(), l) == 0 || t.compare(t.size() - l.size(), l.size(), l) == 0));
            });
        };
        for (const auto& [pdf, margem] : pdfs) {
            SCOPED_TRACE(fs::path(pdf).filename().string());
            ++lidos;
            const auto lido = PalavrasDoPdf(pdf);
            ASSERT_TRUE(lido);
            ASSERT_GE(lido->Paginas, 2);
            // No line over a page's edge (a page may hold a picture alone).
            for (const std::string& falha : FalhasDasFolhas(pdf, margem / 25.4 * 72))
                if (falha.find("sem texto") == std::string::npos) ADD_FAILURE() << falha;
            for (const std::string& falha : FalhasDasCadeias(pdf, titulo))
                ADD_FAILURE() << falha;
            // The pictures at half their size at least, on the sheets as wide as the report (the
            // narrower ones print every page smaller).
            const auto escalas = EscalasDasFigurasDoPdf(pdf);
            ASSERT_TRUE(escalas);
            ASSERT_FALSE(escalas->empty());
            if (lido->LarguraPagina - 2 * margem / 25.4 * 72 >= 170 / 25.4 * 72 - 1) {
                for (const auto& [pagina, escala] : *escalas) {
                    EXPECT_GE(escala, 0.5 - 0.01) << "página " << pagina + 1;
                }
            }
            std::set<std::string> impressos;
            for (const auto& linhas : LinhasPorPagina(*lido))
                for (const std::string& l : linhas)
                    for (const std::string& t : numerados)
                        if (t.compare(0, l.size(), l) == 0 && l.size() >= 8) impressos.insert(t);
            for (const std::string& t : numerados)
                EXPECT_TRUE(impressos.count(t)) << t;
        }
    }
    EXPECT_EQ(lidos, int(4 * 2 * folhas.size() + alturas.size()));
}

// The replayed report printed by the editor as its print button prints it once the print dialog
// is confirmed, on A4, Letter and A5 paper, upright and on its side, read back by poppler: each
// word keeps the shape it has on A4 upright (its width over its height), on the wider sheets its
// size too, nothing lies outside the printable area (a picture taller than the page is cut at its
// foot) or on a page of blank lines alone, and every word of the report is printed. A document of
// blank lines alone prints nothing.
TEST_F(Relatorio, ImpressaoDoEditorNoPapelEscolhido) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não instalado";
    zefira::TfraEditorRTF ed;
    ASSERT_TRUE(ReplayNoEditor(ed));
    const auto imprimir = [&](QPageSize::PageSizeId papel, QPageLayout::Orientation orientacao, const std::string& pdf) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageSize(QPageSize(papel));
        impressora.setPageOrientation(orientacao);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QString::fromStdString(pdf));
        ed.Imprimir(impressora);
        auto lido = PalavrasDoPdf(pdf);
        EXPECT_TRUE(lido);
        return lido.value_or(LeiauteSoffice{});
    };
    // Each word's first box, by its text.
    const auto caixas = [](const LeiauteSoffice& l) {
        std::map<std::string, PalavraPdf> r;
        for (const PalavraPdf& p : l.Palavras)
            r.emplace(p.Texto, p);
        return r;
    };
    const auto referencia = caixas(imprimir(QPageSize::A4, QPageLayout::Portrait, Caminho("a4.pdf")));
    ASSERT_GT(referencia.size(), 100u);
    struct Folha {
        const char* nome;
        QPageSize::PageSizeId papel;
        QPageLayout::Orientation orientacao;
        bool larga; // at least as wide as A4 upright: nothing needs to shrink
    };
    for (const Folha& f : {Folha{"A4 deitada", QPageSize::A4, QPageLayout::Landscape, true},
                           Folha{"Carta", QPageSize::Letter, QPageLayout::Portrait, true},
                           Folha{"Carta deitada", QPageSize::Letter, QPageLayout::Landscape, true},
                           Folha{"A5", QPageSize::A5, QPageLayout::Portrait, false},
                           Folha{"A5 deitada", QPageSize::A5, QPageLayout::Landscape, false}}) {
        SCOPED_TRACE(f.nome);
        const std::string pdf = Caminho((std::string(f.nome) + ".pdf").c_str());
        const LeiauteSoffice lido = imprimir(f.papel, f.orientacao, pdf);
        const auto impressas = caixas(lido);
        // A page that holds a picture alone has no word but is not blank.
        for (const std::string& falha : FalhasDasFolhas(pdf, ed.MargemMm / 25.4 * 72))
            if (falha.find("sem texto") == std::string::npos) ADD_FAILURE() << falha;
        QProcess figuras;
        figuras.start(QStandardPaths::findExecutable("pdftoppm"),
                      {"-r", "36", "-gray", QString::fromStdString(pdf), QString::fromStdString(Caminho("folha"))});
        ASSERT_TRUE(figuras.waitForFinished(120000));
        int desenhadas = 0;
        for (const auto& e : fs::directory_iterator(pasta_)) {
            if (e.path().filename().string().rfind("folha", 0) != 0) continue;
            const QImage pagina(QString::fromStdString(e.path().string()));
            int tinta = 0;
            for (int y = 0; y < pagina.height(); ++y)
                for (int x = 0; x < pagina.width(); ++x)
                    tinta += qGray(pagina.pixel(x, y)) < 200;
            EXPECT_GT(tinta, 20) << e.path().filename().string();
            ++desenhadas;
            fs::remove(e.path());
        }
        EXPECT_EQ(desenhadas, lido.Paginas);
        int comparadas = 0;
        for (const auto& [texto, r] : referencia) {
            const auto achada = impressas.find(texto);
            if (achada == impressas.end()) {
                ADD_FAILURE() << "não impressa: " << texto;
                continue;
            }
            const PalavraPdf& p = achada->second;
            const double largura = (p.xMax - p.xMin) / (r.xMax - r.xMin), altura = (p.yMax - p.yMin) / (r.yMax - r.yMin);
            if (r.xMax - r.xMin < 20) continue; // a short word's box is too coarse for a ratio
            ++comparadas;
            EXPECT_NEAR(largura / altura, 1, 0.03) << texto << ": largura x" << largura << ", altura x" << altura;
            if (f.larga) {
                EXPECT_NEAR(altura, 1, 0.03) << texto;
            }
        }
        EXPECT_GT(comparadas, 50);
    }
    // A document the user emptied, or left with blank lines alone, prints no blank sheet.
    for (const int brancas : {0, 3}) {
        ed.Documento = plat::DocumentoRelatorio(10);
        for (int k = 0; k < brancas; ++k)
            ed.Documento.AdicionarParagrafo(k == 1 ? "  " : "");
        ed.Atualizar();
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QString::fromStdString(Caminho("branco.pdf")));
        EXPECT_FALSE(ed.Imprimir(impressora)) << brancas;
        EXPECT_FALSE(fs::exists(Caminho("branco.pdf"))) << brancas;
    }
}


TEST_F(Relatorio, ZoomBoxTakesTenToFiveHundred) {
    zefira::TfraEditorRTF ed;
    ed.Documento.EstilosTexto.resize(1);
    ed.Documento.EstilosParagrafo.resize(1);
    ed.Documento.AdicionarParagrafo("texto");
    zefira::TfrmPreview p(nullptr, ed);
    struct Caso {
        const char* digitado;
        int zoom; // 0: refused with the message
    };
    for (const Caso& c : {Caso{"75", 75}, Caso{"150%", 150}, Caso{" 10% ", 10}, Caso{"500", 500},
                          Caso{"5", 0}, Caso{"600", 0}, Caso{"abc", 0}, Caso{"75%%", 0}}) {
        const int antes = p.Zoom();
        roteiro_.ui.LimparMostrados();
        p.cmb->setEditText(Q(c.digitado));
        p.AplicaZoom();
        if (c.zoom) {
            EXPECT_EQ(p.Zoom(), c.zoom) << c.digitado;
            EXPECT_TRUE(roteiro_.Mensagens().empty()) << c.digitado;
        } else {
            EXPECT_EQ(p.Zoom(), antes) << c.digitado;
            ASSERT_EQ(roteiro_.Mensagens().size(), 1u) << c.digitado;
            EXPECT_EQ(roteiro_.Mensagens()[0], "Por favor, digite um número de 10 a 500");
            EXPECT_EQ(roteiro_.Titulos()[0], "Escala");
        }
        EXPECT_EQ(A(p.cmb->currentText()), std::to_string(p.Zoom()) + "%") << c.digitado;
    }
    p.cmb->setEditText(Q("Página inteira"));
    p.AplicaZoom();
    EXPECT_GE(p.Zoom(), 1);
    EXPECT_TRUE(roteiro_.Mensagens().size() <= 1u);
}

TEST_F(Relatorio, SavesRtfByNameElseReportFormat) {
    struct Caso {
        const char* nome;
        bool rtf;
    };
    zefira::TfraEditorRTF ed;
    ed.Documento.EstilosTexto.resize(1);
    ed.Documento.EstilosParagrafo.resize(1);
    ed.Documento.AdicionarParagrafo("Cliente {A} \\ Ç");
    for (const Caso& c :
         {Caso{"relatorio.rtf", true}, Caso{"RELATORIO.Rtf", true}, Caso{"relatorio.rvf", false},
          Caso{"relatorio.doc", false}, Caso{"relatorio", false}}) {
        ed.NomeArquivo = Caminho(c.nome);
        ed.Modificado = true;
        ASSERT_TRUE(ed.Save()) << c.nome;
        EXPECT_FALSE(ed.Modificado);
        std::string bytes;
        ASSERT_TRUE(plat::LerArquivoInteiro(ed.NomeArquivo, bytes));
        EXPECT_EQ(bytes.rfind("{\\rtf", 0) == 0, c.rtf) << c.nome;
        const auto lido = plat::CarregarDocumento(ed.NomeArquivo);
        ASSERT_TRUE(lido) << c.nome;
        EXPECT_EQ(lido->TextoPlano().find("Cliente {A} \\ Ç") != std::string::npos, true) << c.nome;
    }
    // A file that cannot be written: the old one stays, the document stays modified.
    const std::string antigo = Caminho("relatorio.rtf");
    std::string antes;
    ASSERT_TRUE(plat::LerArquivoInteiro(antigo, antes));
    fs::permissions(pasta_, fs::perms::owner_read | fs::perms::owner_exec);
    const bool somenteLeitura = !plat::GravarArquivoInteiro(Caminho("sonda"), "x");
    ed.NomeArquivo = somenteLeitura ? antigo : Caminho("nao-existe/relatorio.rtf");
    ed.Documento.AdicionarParagrafo("mais");
    ed.Modificado = true;
    roteiro_.ui.LimparMostrados();
    EXPECT_FALSE(ed.Save());
    fs::permissions(pasta_, fs::perms::owner_all);
    EXPECT_TRUE(ed.Modificado);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(antigo, depois));
    EXPECT_EQ(depois, antes);

    // Without a name the save dialog asks; cancelling it answers false to the save question.
    ed.NomeArquivo.clear();
    roteiro_.ui.Responder(plat::IDYES);
    roteiro_.ui.ResponderConfirmacao(false);
    EXPECT_FALSE(ed.QuerySave());
    EXPECT_TRUE(ed.Modificado);

    // A "Save As" that cannot write names nothing: the document keeps its name, and the next
    // save writes its own file.
    ed.NomeArquivo = antigo;
    roteiro_.ui.ResponderArquivo(Caminho("nao-existe/outro.rtf"));
    EXPECT_FALSE(ed.SaveAs());
    EXPECT_EQ(ed.NomeArquivo, antigo);
    EXPECT_TRUE(ed.Modificado);
    ASSERT_TRUE(ed.Save());
    const auto salvo = plat::CarregarDocumento(antigo);
    ASSERT_TRUE(salvo);
    EXPECT_NE(salvo->TextoPlano().find("mais"), std::string::npos);

    // The report saved again by a text editor as UTF-8 with its mark, a character typed there
    // in UTF-8: the editor's Open reads it as the RTF it is.
    std::string rtf;
    ASSERT_TRUE(plat::LerArquivoInteiro(antigo, rtf));
    const std::size_t fim = rtf.rfind('}');
    ASSERT_NE(fim, std::string::npos);
    rtf.insert(fim, "Sa\xC3\xAD"
                    "da\\par ");
    const std::string marcado = Caminho("editado.rtf");
    ASSERT_TRUE(plat::GravarArquivoInteiro(marcado, "\xEF\xBB\xBF" + rtf));
    ed.Modificado = false;
    roteiro_.ui.LimparMostrados();
    roteiro_.ui.ResponderArquivo(marcado);
    ASSERT_TRUE(ed.Open()) << ::testing::PrintToString(roteiro_.Mensagens());
    EXPECT_EQ(ed.NomeArquivo, marcado);
    const std::string texto = ed.Documento.TextoPlano();
    EXPECT_NE(texto.find("Cliente {A} \\ Ç"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Saída"), std::string::npos) << texto;
}

TEST(EscritorRelatorio, HeadingsAndLines) {
    EXPECT_EQ(zefira::MaiusculasAcentuadas("ação dinâmica às ções ñý"), "AÇÃO DINÂMICA ÀS ÇÕES ñý");
    plat::DocumentoRico doc;
    zefira::CRichView rv;
    rv.Titulo("sem editor", true, false, false, true); // counts, writes nothing
    EXPECT_TRUE(doc.Vazio());
    rv.SetRichView(&doc);
    rv.Titulo("capítulo", true, false, false, true);
    rv.Titulo("seção", false, true, false, false);
    rv.Titulo("sub", false, false, true, false);
    rv.Titulo("sub", false, false, true, false);
    rv.Titulo("outra seção", false, true, false, false);
    rv.Titulo("sub", false, false, true, false);
    rv.Texto("um\r\ndois\r\n", 0, 0);
    rv.Texto("", 0, 0);
    rv.Texto("título", 1, 0);
    const auto l = Linhas(doc);
    const std::vector<std::string> esperadas = {
        "", "   4. CAPÍTULO",    "", "", " 4.1. SEÇÃO", "", "",   " 4.1.1. sub", "", "", " 4.1.2. sub", "",
        "", " 4.2. OUTRA SEÇÃO", "", "", " 4.2.1. sub", "", "um", "dois",        "", "", "TÍTULO"};
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + std::min(l.size(), esperadas.size())),
              esperadas);
    const auto* cabecalho = std::get_if<plat::Tabela>(&doc.Itens[2]);
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_EQ(cabecalho->CorBorda, zefira::kAzulTitulo);
    EXPECT_EQ(cabecalho->LarguraPreferida, 600);
    EXPECT_EQ(std::get<plat::PontoControle>(doc.Itens[1]).Nome, "Cap. 4. ");
}

} // namespace

namespace {

// The multi-storey building's report: the drag coefficients and the load figure, which the
// report cannot do without.
TEST_F(Relatorio, MultiStoreyReportNeedsItsLoadFigure) {
    const fs::path modulo = pasta_ / "modulo";
    fs::create_directories(modulo / "Imagens");
    for (const char* nome : {"zfr_predio_carga.bmp", "fig16_ZFR.bmp"})
        fs::copy_file(fs::path(QM_BIN_DIR "/zefira/Imagens") / nome, modulo / "Imagens" / nome);
    zefira::DefinirPastaDoModulo(modulo.string());
    zefira::TFrm_PDin f;
    f.tabTipoEdificacao->setCurrentIndex(3);
    f.PdinKgf = 62.5;
    f.Ca = {1.2, 1.4};
    f.ArquivoRelatorio = Caminho("predio.rtf");
    f.GeraRelatorio();
    EXPECT_TRUE(f.RelatorioGravado);
    const auto l = Linhas(f.fraEditorRTF1->Documento);
    using zefira::FormataNumero;
    for (const std::string& t :
         {std::string("2. COEFICIENTES DE ARRASTO"), std::string("Redad de baixa turbulência"),
          "ca = " + FormataNumero(1.2, "0.00"), "ca = " + FormataNumero(1.4, "0.00"),
          std::string("2. CARREGAMENTO"), std::string(" 3.1.5. Pressão dinâmica")})
        EXPECT_TRUE(Contem(l, t)) << plat::AnsiParaUtf8(t);
    EXPECT_FALSE(
        Contem(l, " 3.2. COEFICIENTES DE FORMA EXTERNO PARA PAREDES DE EDIFICAÇÕES DE PLANTA RETANGULAR"));
    // The loads are written on the figure: it is no longer the picture of the file.
    const auto& carga = std::get<plat::Figura>(f.fraEditorRTF1->Documento.Itens.back());
    QImage desenhada, arquivo(QString::fromStdString((modulo / "Imagens" / "zfr_predio_carga.bmp").string()));
    desenhada.loadFromData(reinterpret_cast<const uchar*>(carga.Png.data()), int(carga.Png.size()));
    ASSERT_EQ(desenhada.size(), arquivo.size());
    EXPECT_NE(desenhada.convertToFormat(QImage::Format_RGB32), arquivo.convertToFormat(QImage::Format_RGB32));

    // Without the load figure the report stops before it is saved.
    fs::remove(modulo / "Imagens" / "zfr_predio_carga.bmp");
    f.ArquivoRelatorio = Caminho("sem-figura.rtf");
    EXPECT_THROW(f.GeraRelatorio(), std::runtime_error);
    EXPECT_FALSE(f.RelatorioGravado);
    EXPECT_FALSE(plat::ArquivoExiste(f.ArquivoRelatorio));
    zefira::DefinirPastaDoModulo("");
}

} // namespace
