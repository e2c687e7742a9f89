// The wind wizard driven headless: the numeric reader, the building dimensions and their
// derived values, the page flow with its checks and messages, the pages that gather the
// inputs of the pressure and the coefficients, the copy-back into the record and the replay
// of stored answers. The form runs off-screen with the scripted UI; its pictures come from a
// small fixture folder made by each test.
#include "Arquivos.h"
#include "DiagramasCoef.h"
#include "FRA_EditorRTF.h"
#include "FormularioQt.h"
#include "F_PressaoDin.h"
#include "BalancoTeste.h"
#include "MotorVento.h"
#include "Numeros.h"
#include "Ini.h"
#include "PastaTemporaria.h"
#include "U_Redad.h"
#include "ZefiraTeste.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <filesystem>
#include <vector>

using namespace zefira;
using namespace zefira_teste;

namespace {

namespace fs = std::filesystem;

// Module folder with the pictures the pages read: a 200 x 150 value map whose square
// (40..59, 40..59) has red 150 (45 m/s) and is white elsewhere, and uniform drag charts
// holding 100 Ca = 124 (Ca 1.2).
class PastaModulo {
public:
    PastaModulo() : pasta_(CriarPastaTemporaria("zefira_pdin")) {
        fs::create_directories(pasta_ / "Imagens");
        QImage valores(200, 150, QImage::Format_RGB32);
        valores.fill(Qt::white);
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 60; ++x)
                valores.setPixel(x, y, qRgb(150, 10, 10));
        Gravar(valores, "mapa_gradiente.bmp");
        QImage mapa(200, 150, QImage::Format_RGB32);
        mapa.fill(Qt::gray);
        Gravar(mapa, "mapa.bmp");
        QImage pino(20, 35, QImage::Format_RGB32);
        pino.fill(Qt::white);
        Gravar(pino, "zfr_pin.bmp");
        // The multi-storey report writes its loads on this figure and stops without it.
        QImage carga(440, 200, QImage::Format_RGB32);
        carga.fill(Qt::white);
        Gravar(carga, "zfr_predio_carga.bmp");
        for (char letra : {'a', 'b'}) {
            QImage val(600, 600, QImage::Format_RGB32);
            val.fill(qRgb(124, 0, 0));
            Gravar(val, std::string("zfr_v") + letra + "tval.bmp");
            QImage mostrado(600, 600, QImage::Format_RGB32);
            mostrado.fill(Qt::white);
            Gravar(mostrado, std::string("zfr_v") + letra + "t.bmp");
        }
        DefinirPastaDoModulo(pasta_.string());
    }
    ~PastaModulo() {
        DefinirPastaDoModulo("");
        std::error_code ec;
        fs::remove_all(pasta_, ec);
    }

private:
    void Gravar(const QImage& img, const std::string& nome) {
        ASSERT_TRUE(img.save(QString::fromStdString((pasta_ / "Imagens" / nome).string()), "BMP"));
    }
    fs::path pasta_;
};

class Pdin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        OpcoesModulo() = OpcoesModuloZefira{};
        pasta_ = std::make_unique<PastaModulo>();
        f_ = std::make_unique<TFrm_PDin>();
        f_->FormShow();
        roteiro_.ui.LimparMostrados();
    }
    void TearDown() override {
        f_.reset();
        pasta_.reset();
        OpcoesModulo() = OpcoesModuloZefira{};
    }

    // The form the steps drive: the one the library shows while Confirmar runs, else the test's.
    TFrm_PDin& F() { return mostrado_ ? *mostrado_ : *f_; }

    // The wizard as the library runs it for the editor: a new form loaded from the record and
    // shown, `passos` driving it, and on OK the results and answers copied back into the
    // record. Answers the library's result (1 after OK).
    int Confirmar(S_DadosRedad& d, const std::function<void()>& passos) {
        roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& q) {
            mostrado_ = &dynamic_cast<TFrm_PDin&>(q);
            // A failed assertion leaves the steps early; the form is gone once the call ends.
            struct Esquece {
                TFrm_PDin*& f;
                ~Esquece() { f = nullptr; }
            } esquece{mostrado_};
            passos();
            return q.result();
        }));
        return ExecutaRedad(&d, 0);
    }

    void Tipo(int tipo) { F().tabTipoEdificacao->setCurrentIndex(tipo); }

    // Dimensions of a shed that every table takes: a 30, b 10, h 4, theta 10, p 5.
    void DimensoesGalpao(int tipo = 0) {
        Tipo(tipo);
        Digitar(F(), "txtDimA", "30");
        Digitar(F(), "txtDimB", "10");
        Digitar(F(), "txtDimH", "4");
        if (tipo == 2)
            Digitar(F(), "txtDimH1", "2");
        else if (tipo != 3)
            Digitar(F(), "txtDimTeta", "10");
        if (tipo != 3) Digitar(F(), "txtDimP", "5");
    }

    // Next until the page is reached; fails when the wizard stops on the way.
    void AvancarAte(int pagina) {
        for (int i = 0; i < 12 && F().PaginaAtiva() != pagina; ++i) {
            const int antes = F().PaginaAtiva();
            F().butProximoClick();
            ASSERT_NE(F().PaginaAtiva(), antes) << "parou na página " << antes;
        }
        ASSERT_EQ(F().PaginaAtiva(), pagina);
    }

    // The shed, up to page V0 with the basic speed typed.
    void GalpaoComV0(const char* v0) {
        DimensoesGalpao();
        AvancarAte(TFrm_PDin::pgV0);
        Digitar(F(), "txtV0", v0);
    }
    // The same on a new wizard.
    void NovoGalpaoComV0(const char* v0) {
        f_ = std::make_unique<TFrm_PDin>();
        F().FormShow();
        GalpaoComV0(v0);
    }

    RoteiroUi roteiro_;
    std::unique_ptr<PastaModulo> pasta_;
    std::unique_ptr<TFrm_PDin> f_;
    TFrm_PDin* mostrado_ = nullptr;
};

// ------------------------------------------------------------------ numeric reader

TEST_F(Pdin, LeitorNumericoAceitaVirgulaESinalComoDiz) {
    struct Caso {
        const char* texto;
        bool negativo;
        double esperado;
    } casos[] = {
        {"12,5", true, 12.5}, {"-3", true, -3.0},
        {"-3", false, 3.0},   {"  7.25 ", true, 7.25}, {"1e2", true, 100.0},
    };
    for (const Caso& c : casos) {
        F().txtDimA->setText(Q(c.texto));
        EXPECT_DOUBLE_EQ(F().LeValorNumerico(F().txtDimA, false, 0.0, c.negativo), c.esperado) << c.texto;
    }
}

TEST_F(Pdin, LeitorNumericoRecusaComMensagensQueNomeiamOCampo) {
    struct Caso {
        const char* edit;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"txtDimA", "12m",
         "O valor \"12m\" não pode ser atribuido a DIMA pois não é um valor numérico válido."},
        {"txtDimA", " x1 ",
         "O valor \" x1 \" não pode ser atribuido a DIMA pois não é um valor numérico válido."},
        // A second comma ends no number: not 1.2.
        {"txtDimA", "1,2,3",
         "O valor \"1,2,3\" não pode ser atribuido a DIMA pois não é um valor numérico válido."},
        {"txtDimB", "2..5",
         "O valor \"2..5\" não pode ser atribuido a DIMB pois não é um valor numérico válido."},
        {"txtS2Z", "", "S2Z deve ter um valor definido."},
        {"txtDimP", "   ", "DIMP deve ter um valor definido."},
        // Not a number, so not silently 0 (a stored NaN reaches the edits as "NAN").
        {"txtDimTeta", "NAN",
         "O valor \"NAN\" não pode ser atribuido a DIMTETA pois não é um valor numérico válido."},
        {"txtCpi1", "-nan",
         "O valor \"-nan\" não pode ser atribuido a CPI1 pois não é um valor numérico válido."},
    };
    for (const Caso& c : casos) {
        auto* e = Filho<QLineEdit>(F(), c.edit);
        e->setText(Q(c.texto));
        try {
            F().LeValorNumerico(e, false, 0.0, true);
            ADD_FAILURE() << c.texto;
        } catch (const ErroConversao& erro) {
            EXPECT_EQ(std::string(erro.what()), c.mensagem);
        }
        // With a default the same texts give the default.
        EXPECT_EQ(F().LeValorNumerico(e, true, -1.0, true), -1.0);
    }
    // A disabled control without text takes the default even without the flag.
    F().txtDimP->clear();
    F().txtDimP->setEnabled(false);
    EXPECT_EQ(F().LeValorNumerico(F().txtDimP, false, 4.0, true), 4.0);
}

// ------------------------------------------------------------------ dimensions

TEST_F(Pdin, DimensoesDerivadasPorTipo) {
    struct Caso {
        int tipo;
        const char *a, *b, *h;
        bool porTeta;
        const char* roof; // theta or h1 typed
        const char *h1, *teta, *a1, *a2, *b1, *z;
    } casos[] = {
        {0, "30", "10", "4", true, "15", "1.34", "15", "7.50", "7.50", "5.00", "5.34"},
        {0, "30", "10", "4", false, "1.34", "1.34", "15.00", "7.50", "7.50", "5.00", "5.34"},
        {1, "30", "10", "4", true, "15", "2.68", "15", "7.50", "7.50", "5.00", "6.68"},
        {1, "30", "10", "4", false, "2.68", "2.68", "15.00", "7.50", "7.50", "5.00", "6.68"},
        {0, "30", "12", "1", true, "0", "0.00", "0", "2.00", "13.00", "2.00", "1.00"},
        {3, "30", "12", "20", true, "", "", "", "", "", "", "20.00"},
    };
    for (const Caso& c : casos) {
        Tipo(c.tipo);
        F().txtDimTeta->clear();
        F().txtDimH1->clear();
        if (c.tipo != 3) {
            (c.porTeta ? F().radDimTeta : F().radDimH1)->click();
            Digitar(F(), c.porTeta ? "txtDimTeta" : "txtDimH1", c.roof);
        }
        Digitar(F(), "txtDimA", c.a);
        Digitar(F(), "txtDimB", c.b);
        Digitar(F(), "txtDimH", c.h);
        EXPECT_EQ(A(F().txtDimH1->text()), c.h1) << c.tipo << c.roof;
        EXPECT_EQ(A(F().txtDimTeta->text()), c.teta) << c.tipo << c.roof;
        EXPECT_EQ(A(F().txtDimA1->text()), c.a1);
        EXPECT_EQ(A(F().txtDimA2->text()), c.a2);
        EXPECT_EQ(A(F().txtDimB1->text()), c.b1);
        EXPECT_EQ(A(F().txtS2Z->text()), c.z);
        EXPECT_EQ(F().txtS1Z->text(), F().txtS2Z->text());
    }
}

TEST_F(Pdin, TipoDaEdificacaoMostraAsPaginasEOsCamposQueLheCabem) {
    auto* abas = F().PageControl1;
    for (int tipo : {0, 1, 2, 3}) {
        Tipo(tipo);
        const bool m = tipo == 3;
        EXPECT_EQ(abas->isTabVisible(TFrm_PDin::pgCpi), !m);
        EXPECT_EQ(abas->isTabVisible(TFrm_PDin::pgCpeParedes), !m);
        EXPECT_EQ(abas->isTabVisible(TFrm_PDin::pgCpeTelhado), !m);
        EXPECT_EQ(abas->isTabVisible(TFrm_PDin::pgCa), m);
        EXPECT_EQ(F().grid->isEnabled(), !m);
        EXPECT_EQ(F().txtDimP->isEnabled(), !m);
        EXPECT_EQ(F().txtDimA1->isEnabled(), !m);
        EXPECT_EQ(F().radDimH1->isChecked(), tipo == 2);
        EXPECT_EQ(F().radDimTeta->isChecked(), tipo == 0 || tipo == 1);
        EXPECT_EQ(F().txtDimTeta->isEnabled(), tipo == 0 || tipo == 1);
        EXPECT_EQ(F().txtDimH1->isEnabled(), tipo == 2);
        EXPECT_EQ(F().Figura.TipoEdificacao, tipo);
        EXPECT_EQ(F().Figura.Destaque, 22);
        EXPECT_TRUE(F().butCancelar->isHidden());
    }
}

// ------------------------------------------------------------------ flow and checks

TEST_F(Pdin, ProximoNaPaginaDimensoesRecusaComAMensagemDoLeitor) {
    struct Caso {
        const char* edit;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"txtDimA", "12m", "O valor \"12m\" não pode ser atribuido a DIMA pois não é um valor numérico válido."},
        {"txtDimP", "", "DIMP deve ter um valor definido."},
        {"txtDimH", "0", "As dimensões da edificação precisam ser declaradas"},
        {"txtDimH", "70", "A relação h/b = 7.00 está fora das tabelas de coeficientes de forma (0 < h/b <= 6)"},
        {"txtDimTeta", "95", "O ângulo de inclinação do telhado precisa estar entre 0 e 90 graus"},
    };
    for (const Caso& c : casos) {
        DimensoesGalpao();
        Digitar(F(), c.edit, c.texto);
        roteiro_.ui.LimparMostrados();
        F().butProximoClick();
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgDimensoes) << c.edit << c.texto;
        ASSERT_EQ(roteiro_.Mensagens().size(), 1u) << c.edit << c.texto;
        EXPECT_EQ(roteiro_.Mensagens()[0], c.mensagem);
    }
    // Clicking a tab checks a, b and h only, without a message: an empty p goes on.
    DimensoesGalpao();
    F().txtDimP->clear();
    Digitar(F(), "txtV0", "30");
    roteiro_.ui.LimparMostrados();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgS1);
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1);
    EXPECT_TRUE(roteiro_.Mensagens().empty());
    // An empty V0 reached by the S1 tab is shown in the error box, not thrown at the toolkit.
    F().AtivarPagina(TFrm_PDin::pgDimensoes);
    F().txtV0->clear();
    roteiro_.ui.LimparMostrados();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgS1);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "V0 deve ter um valor definido.");
    EXPECT_EQ(roteiro_.ui.Mostrados()[0].icone, plat::IconeMsg::Erro);
    // ... while an empty h keeps the wizard where it is, silently.
    roteiro_.ui.LimparMostrados();
    F().AtivarPagina(TFrm_PDin::pgDimensoes);
    F().txtDimH->clear();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgV0);
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgDimensoes);
    EXPECT_TRUE(roteiro_.Mensagens().empty());
}

TEST_F(Pdin, PaginasDoGalpaoEDoPredioEmOrdemAteConcluir) {
    const std::vector<int> galpao = {TFrm_PDin::pgV0,         TFrm_PDin::pgS1,  TFrm_PDin::pgS2,
                                     TFrm_PDin::pgS3,         TFrm_PDin::pgPDin, TFrm_PDin::pgCpeParedes,
                                     TFrm_PDin::pgCpeTelhado, TFrm_PDin::pgCpi, TFrm_PDin::pgResultados};
    const std::vector<int> predio = {TFrm_PDin::pgV0, TFrm_PDin::pgS1,   TFrm_PDin::pgS2,
                                     TFrm_PDin::pgS3, TFrm_PDin::pgPDin, TFrm_PDin::pgCa,
                                     TFrm_PDin::pgResultados};
    for (int tipo : {0, 3}) {
        f_ = std::make_unique<TFrm_PDin>();
        f_->FormShow();
        DimensoesGalpao(tipo);
        if (tipo == 3) Digitar(F(), "txtDimH", "40");
        std::vector<int> visitadas;
        while (F().PaginaAtiva() != TFrm_PDin::pgResultados) {
            const int antes = F().PaginaAtiva();
            F().butProximoClick();
            ASSERT_NE(F().PaginaAtiva(), antes);
            visitadas.push_back(F().PaginaAtiva());
        }
        EXPECT_EQ(visitadas, tipo == 3 ? predio : galpao);
        EXPECT_EQ(A(F().butProximo->text()), "C&oncluir");
        EXPECT_TRUE(F().butOk->isEnabled());
        EXPECT_TRUE(F().BB_Anter->isEnabled());
        // Anterior skips the hidden pages back.
        F().BB_AnterClick();
        EXPECT_EQ(F().PaginaAtiva(), tipo == 3 ? TFrm_PDin::pgCa : TFrm_PDin::pgCpi);
        F().butProximoClick();
        F().setResult(-1);
        F().butProximoClick(); // Concluir
        EXPECT_EQ(F().result(), plat::IDOK);
        EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
    }
}

// The widget of a page that shows an option's caption: a radio button whose text, lines joined,
// reads the caption, or the label beside a button without text.
QWidget* LegendaDaOpcao(QWidget* pagina, const QString& legenda) {
    const auto junta = [](QString t) { return t.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    for (QRadioButton* r : pagina->findChildren<QRadioButton*>())
        if (r->isVisible() && junta(r->text()) == legenda) return r;
    for (QLabel* l : pagina->findChildren<QLabel*>())
        if (l->isVisible() && junta(l->text()) == legenda) return l;
    return nullptr;
}

// Every option of every page shows its whole caption inside the page of the fixed-size form: a
// button's caption wraps so that each line fits the button's text area (as the style lays it
// out) and all its lines fit its height; a label beside a button wraps to its own width; and
// every caption stays inside the page.
TEST_F(Pdin, OpcoesDeCadaPaginaCabemNaPagina) {
    struct Caso {
        int tipo, pagina;
        std::vector<const char*> legendas;
    } casos[] = {
        {0, TFrm_PDin::pgDimensoes, {"teta:", "h1:"}},
        {0,
         TFrm_PDin::pgS1,
         {"Terreno plano ou fracamente acidentado", "Taludes e morros",
          "Vale profundo protegido de ventos de qualquer direção"}},
        {0,
         TFrm_PDin::pgS2,
         {"Categoria I: superfícies lisas de grandes dimensões, com mais de 5 km de extensão",
          "Categoria II: terrenos abertos em nível ou aproximadamente em nível, com poucos obstáculos "
          "isolados",
          "Categoria III: terrenos planos ou ondulados com obstáculos, como sebes e muros, poucos "
          "quebra-ventos de árvores, edificações baixas e esparsas",
          "Categoria IV: terrenos cobertos por obstáculos numerosos e pouco espaçados, em zona florestal, "
          "industrial ou urbanizada",
          "Categoria V: terrenos cobertos por obstáculos numerosos, grandes, altos e pouco espaçados",
          "Classe A: maior dimensão horizontal ou vertical menor que 20 m",
          "Classe B: maior dimensão horizontal ou vertical entre 20 m e 50 m",
          "Classe C: maior dimensão horizontal ou vertical maior que 50 m"}},
        {0,
         TFrm_PDin::pgS3,
         {"Grupo 1: edificações cuja ruína total ou parcial pode afetar a segurança ou possibilidade de "
          "socorro a pessoas após uma tempestade destrutiva (S3 = 1.10)",
          "Grupo 2: edificações para hotéis e residências, comércio e indústria com alto fator de "
          "ocupação (S3 = 1.00)",
          "Grupo 3: edificações e instalações industriais com baixo fator de ocupação (S3 = 0.95)",
          "Grupo 4: vedações (telhas, vidros, painéis de vedação, etc.) (S3 = 0.88)",
          "Grupo 5: edificações temporárias, estruturas dos grupos 1 a 3 durante a construção (S3 = "
          "0.83)"}},
        {0,
         TFrm_PDin::pgCpi,
         {"Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:",
          "Abertura dominante em uma face; as outras faces de igual permeabilidade:",
          "Abertura dominante em uma face paralela ao vento:",
          "Edificações efetivamente estanques e com janelas fixas que tenham uma probabilidade "
          "desprezável de serem rompidas por acidente: Cpi = -0.2 ou 0",
          "Relação entre a área das aberturas e a área total da face:", "Valores definidos pelo usuário:"}},
        {3, TFrm_PDin::pgCa, {"Redad de Baixa Turbulência", "Redad de Alta Turbulência"}},
    };
    for (const Caso& c : casos) {
        f_ = std::make_unique<TFrm_PDin>();
        F().FormShow();
        DimensoesGalpao(c.tipo);
        if (c.tipo == 3) Digitar(F(), "txtDimH", "40");
        AvancarAte(c.pagina);
        F().show();
        QApplication::processEvents();
        QWidget* pagina = F().PageControl1->widget(c.pagina);
        for (const char* texto : c.legendas) {
            SCOPED_TRACE(texto);
            QWidget* w = LegendaDaOpcao(pagina, Q(texto));
            ASSERT_NE(w, nullptr);
            const QRect naPagina(w->mapTo(pagina, QPoint(0, 0)), w->size());
            EXPECT_TRUE(pagina->rect().contains(naPagina)) << naPagina.right() << " > " << pagina->width();
            if (auto* r = qobject_cast<QRadioButton*>(w)) {
                EXPECT_LE(r->geometry().right(), r->parentWidget()->contentsRect().right());
                QStyleOptionButton opcao;
                opcao.initFrom(r);
                opcao.text = r->text();
                const QRect area = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opcao, r);
                const QStringList linhas = r->text().split(QLatin1Char('\n'));
                for (const QString& linha : linhas)
                    EXPECT_LE(r->fontMetrics().horizontalAdvance(linha), area.width()) << A(linha);
                EXPECT_LE(static_cast<int>(linhas.size()) * r->fontMetrics().lineSpacing(), r->height());
            } else {
                auto* l = static_cast<QLabel*>(w);
                if (l->wordWrap())
                    EXPECT_LE(l->heightForWidth(l->width()), l->height());
                else
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
            }
        }
        if (const char* d = std::getenv("ZEFIRA_FIGURAS"))
            F().grab().save(QString::fromStdString(
                                (fs::path(d) / ("pagina" + std::to_string(c.pagina) + ".png")).string()),
                            "PNG");
    }
}

TEST_F(Pdin, PaginaS1ExigeOsDadosDosTaludesEMostraOFator) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgS1);
    F().SelecionarOpcao(2);
    EXPECT_TRUE(F().GBx_Taludes->isVisibleTo(&F()));
    F().txtS1Z->clear();
    roteiro_.ui.LimparMostrados();
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "S1Z deve ter um valor definido.");
    Digitar(F(), "txtS1Z", "10");
    roteiro_.ui.LimparMostrados();
    F().butProximoClick();
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "S1D deve ter um valor definido.");
    EXPECT_EQ(A(F().lblS1Resultado->text()), "Faltam dados para computar a resposta");

    // A zero distance has no factor: the page stays, and so does a negative slope.
    Digitar(F(), "txtS1Theta", "10");
    for (const char* d : {"0", "-5"}) {
        Digitar(F(), "txtS1D", d);
        EXPECT_EQ(F().TagS1Resultado, 0) << d;
        F().butProximoClick();
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1) << d;
    }
    Digitar(F(), "txtS1D", "20");
    Digitar(F(), "txtS1Theta", "-1");
    EXPECT_EQ(A(F().lblS1Resultado->text()), "Theta não pode ser negativo");
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1);
    // Jumping to pdin by its tab cannot pass the refused slope either.
    F().AtivarPagina(TFrm_PDin::pgS3);
    roteiro_.ui.LimparMostrados();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgPDin);
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "Faltam dados para calcular o fator estatístico S1");

    Digitar(F(), "txtS1Theta", "10");
    EXPECT_EQ(A(F().lblS1Resultado->text()), "1.25"); // 1 + (2.5 - 10/20) tan 7°
    EXPECT_NEAR(F().S1, 1 + 2 * std::tan(7 * M_PI / 180), 1e-12);
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS2);

    // The picture picks the topography by band.
    struct Clique {
        int x, y, opcao;
    } cliques[] = {{200, 100, 1}, {100, 200, 2}, {20, 200, 1}, {100, 301, 3}};
    for (const Clique& c : cliques) {
        F().imgS1MouseDown(c.x, c.y);
        EXPECT_TRUE(F().Opcao(c.opcao)) << c.x << "," << c.y;
    }
    EXPECT_DOUBLE_EQ(F().S1, 0.9);
}

TEST_F(Pdin, PaginaPdinCalculaComFatoresAtuaisEEscreveOMemorial) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgV0);
    Digitar(F(), "txtV0", "45");
    F().butProximoClick();
    EXPECT_DOUBLE_EQ(F().V0, 45.0);
    F().butProximoClick();                  // S1 -> S2
    F().SelecionarOpcao(6);                 // category III
    F().SelecionarOpcao(11);                // class C
    Digitar(F(), "txtS2Z", "10");
    F().butProximoClick();                  // S2 -> S3
    EXPECT_DOUBLE_EQ(F().S2, 0.93 * 0.95);
    F().SelecionarOpcao(13);                // group 2
    F().butProximoClick();                  // S3 -> pdin
    ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgPDin);
    EXPECT_NEAR(F().Vk, 39.7575, 1e-9);
    EXPECT_NEAR(F().PdinKgf, 39.7575 * 39.7575 / 16, 1e-9);
    EXPECT_NEAR(F().PdinKN, 0.613 * 39.7575 * 39.7575 / 1000, 1e-12);
    EXPECT_NEAR(F().PdinTf, F().PdinKgf / 1000, 1e-12);
    const std::string memo = A(F().MemoCalc->toPlainText());
    for (const char* linha : {"\t Vo = 45 m/s", "\t S1 = 1.00       Caso 1",
                              "\t S2 = 0.88       Rugosidade III, Classe C, Z = 10m", "\t S3 = 1.00       Grupo 2",
                              "\t Vk = 39.76 m/s", "\t Pdin = 99 kgf/m²"})
        EXPECT_NE(memo.find(linha), std::string::npos) << linha << "\n" << memo;

    // The height changes on page Dimensões and pdin is reached by its tab: the pressure
    // follows the new height instead of the factor of the last visit to S2.
    F().AtivarPagina(TFrm_PDin::pgDimensoes);
    Digitar(F(), "txtDimH", "30");         // z = h + h1 = 30.88; the class goes back to A
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgPDin);
    ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgPDin);
    const double z = plat::LerRealOu(A(F().txtS2Z->text()), -1);
    EXPECT_NEAR(F().S2, 0.94 * 1.00 * std::pow(z / 10, 0.10), 1e-12);
    EXPECT_NEAR(F().Vk, 45 * F().S2, 1e-9);

    // Any force unit other than kgf, tf and kN prints N/m².
    F().UnidadeForca = "N";
    F().MostraCalculoPDin();
    EXPECT_NE(A(F().MemoCalc->toPlainText()).find(" N/m²"), std::string::npos);
}

TEST_F(Pdin, VelocidadeBasicaNulaNaoChegaAPressao) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgV0);
    for (const char* v0 : {"0", "-0", "-40"}) {
        Digitar(F(), "txtV0", v0);
        roteiro_.ui.LimparMostrados();
        F().butProximoClick();
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgV0) << v0;
        ASSERT_EQ(roteiro_.Mensagens().size(), 1u) << v0;
        EXPECT_EQ(roteiro_.Mensagens()[0], "A velocidade básica V0 precisa ser maior que zero");
    }
    // Through the tabs: S1 takes the zero, pdin sends the user back to V0.
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgS1);
    F().AtivarPagina(TFrm_PDin::pgS3);
    roteiro_.ui.LimparMostrados();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgPDin);
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgV0);
    EXPECT_EQ(roteiro_.Mensagens().size(), 1u);
}

TEST_F(Pdin, AlturaVaziaAoEntrarEmPdinVoltaParaS2) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgS3);
    F().txtS2Z->clear();
    roteiro_.ui.LimparMostrados();
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgPDin);
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS2);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "A altura sobre o terreno precisa ser declarada");
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS2);
}

TEST_F(Pdin, MapaDeVelocidadesLeV0DoMapaDeValores) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgV0);
    // Before any pick V0 is the map's start speed, and the map asks for a pick.
    EXPECT_EQ(A(F().txtV0->text()), "50");
    EXPECT_EQ(A(F().L_Vel->text()), "Clique no mapa para marcar a localidade");
    F().imgMapaMouseMove(45, 45);
    EXPECT_EQ(A(F().L_Vel->text()), "45 m/s");
    F().imgMapaClick();
    EXPECT_EQ(F().MapaCliqueX, 45);
    EXPECT_EQ(A(F().txtV0->text()), "45");
    // White, or a zero coordinate, has no speed: the label asks for a pick; V0 and the picked
    // point stay.
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{0, 45}}) {
        F().imgMapaMouseMove(x, y);
        F().imgMapaClick();
        EXPECT_EQ(A(F().L_Vel->text()), "Clique no mapa para marcar a localidade") << x;
        EXPECT_EQ(A(F().txtV0->text()), "45") << x;
        EXPECT_EQ(F().MapaCliqueX, 45) << x;
    }
    // The page says where the value comes from.
    EXPECT_EQ(A(Filho<QLabel>(F(), "lblAvisoV0")->text()), kAvisoMapaV0);
    // A typed speed outside the map's range is possible but pointed out, once per value.
    Digitar(F(), "txtV0", "55");
    roteiro_.ui.LimparMostrados();
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgS1);
    EXPECT_EQ(
        roteiro_.Mensagens(),
        std::vector<std::string>{"A velocidade básica V0 = 55 m/s está fora da faixa das isopletas da NBR "
                                 "6123 (30 a 50 m/s). Confira o valor."});
    F().BB_AnterClick();
    F().butProximoClick();
    EXPECT_EQ(roteiro_.Mensagens().size(), 1u);
}

// Only a click on the map picks V0: a typed speed survives returning to page V0, by Anterior
// or by its tab, and reopening the job.
TEST_F(Pdin, V0DigitadaFicaAoVoltarAPaginaEAoReabrirAObra) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgV0);
    F().imgMapaMouseMove(45, 45);
    F().imgMapaClick();
    Digitar(F(), "txtV0", "47");
    AvancarAte(TFrm_PDin::pgS2);
    F().BB_AnterClick();
    F().BB_AnterClick();
    ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgV0);
    EXPECT_EQ(A(F().txtV0->text()), "47");
    EXPECT_EQ(A(F().L_Vel->text()), "45 m/s"); // the picked point is still shown
    AvancarAte(TFrm_PDin::pgS3);
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgV0);
    EXPECT_EQ(A(F().txtV0->text()), "47");
    AvancarAte(TFrm_PDin::pgPDin);
    EXPECT_DOUBLE_EQ(F().V0, 47.0);

    const fs::path pasta = CriarPastaTemporaria("zefira_v0");
    const std::string obra = (pasta / "v0.zfr").string();
    ASSERT_TRUE(F().GravarObra(obra));
    f_ = std::make_unique<TFrm_PDin>();
    F().FormShow();
    ASSERT_TRUE(F().LerObra(obra));
    EXPECT_EQ(F().MapaCliqueX, 45);
    AvancarAte(TFrm_PDin::pgV0);
    EXPECT_EQ(A(F().txtV0->text()), "47");
    AvancarAte(TFrm_PDin::pgPDin);
    EXPECT_DOUBLE_EQ(F().V0, 47.0);
    fs::remove_all(pasta);
}

// ------------------------------------------------------------------ internal pressure and drag

TEST_F(Pdin, OpcoesDeCpiAoSairDaPagina) {
    DimensoesGalpao();
    // Areas A1 = 1, B1 = 1, C1 = 3: windward ratios 1.5 (0°) and 0.25 (90°). At 90° A1 is below
    // the windward table's start and C1, in the high-suction zone, is the dominant opening (3
    // against 2): 3 against B1 under suction, -0.9.
    F().DefinirCelula(1, "1");
    F().DefinirCelula(4, "1");
    F().DefinirCelula(7, "3");
    AvancarAte(TFrm_PDin::pgCpi);
    EXPECT_EQ(A(F().LabelCpi[58]->text()), "Abertura dominante na face de barlavento: Cpi = 0.30 (barlavento C, "
                                           "proporção 1.50) ou Cpi = -0.90 (alta sucção C1, proporção 3.00)");
    struct Caso {
        int opcao;
        double cpi0, cpi90;
    } casos[] = {
        {17, 0.2, -0.3},
        {18, -0.3, 0.0},
        {19, 0.3, -0.9},
        // 0°: nothing on the leeward wall D; C1 dominates, the windward ratio 1.5. 90°: B1 on the
        // leeward wall, 1 against 4; C1 dominates in the zone.
        {20, 0.3, -0.9},
        // C1 lies across the wind at 0° and A1 at 90°: the balance of the openings (Annex D,
        // Table 4 h/b 0.4, a/b 3). 0°: 3 sqrt(0.7 - x) = 2 sqrt(x + 0.8) -> x = 3.1 / 13; 90°
        // (A1 +0.7, B1 -0.5, C1 -0.9): the root of sqrt(0.7 - x) + sqrt(-0.5 - x) = 3 sqrt(x + 0.9).
        {21, 3.1 / 13, -0.639566},
        // High suction: at 0° the zone holds A1 and B1, but the windward C1 holds the dominant
        // opening (3 against 2), ratio 1.5; the zone's ratio, against no other opening under
        // suction, never sees it. At 90° C1 dominates in the zone, 3 against B1's 1: -0.9.
        {22, 0.3, -0.9},
        {23, -0.2, 0.0},
    };
    for (const Caso& c : casos) {
        F().AtivarPagina(TFrm_PDin::pgCpi);
        F().PageControl1Change();
        F().SelecionarOpcao(c.opcao);
        F().butProximoClick();
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados) << c.opcao;
        EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-6) << c.opcao;
        EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-6) << c.opcao;
    }
    // Option 22 left by a tab keeps the pair its click computed from the areas shown.
    F().AtivarPagina(TFrm_PDin::pgCpi);
    F().PageControl1Change();
    F().SelecionarOpcao(17);
    F().SelecionarOpcao(22);
    F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
    EXPECT_NEAR(F().Cpi[0], 0.3, 1e-12);
    EXPECT_NEAR(F().Cpi[1], -0.9, 1e-12);
    // User values: typed 0,25 and nothing give the provisional pair (0.25, 0).
    F().AtivarPagina(TFrm_PDin::pgCpi);
    F().PageControl1Change();
    Digitar(F(), "txtCpi1", "0,25");
    F().txtCpi2->clear();
    F().SelecionarOpcao(25);
    EXPECT_TRUE(F().txtCpi1->isEnabled());
    EXPECT_DOUBLE_EQ(F().Cpi[0], 0.25);
    EXPECT_DOUBLE_EQ(F().Cpi[1], 0.0);
    // Next requires both user values.
    roteiro_.ui.LimparMostrados();
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgCpi);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "CPI2 deve ter um valor definido.");
}

// Option 21 on the shed 30 x 10 x 4, roof 10°, direction by direction (NBR 6123, 6.2.5 and
// Annex D). Table 4 (h/b 0.4, a/b 3): at 0° A2B2 -0.4, C +0.7, D -0.3; at 90° A +0.7, C2D2
// -0.5. Where every opening lies on walls parallel to the wind (A, B at 0°; C, D at 90°) the
// region's Ce; otherwise the balance sum A sign(Cpe - Cpi) |Cpe - Cpi|^0.5 = 0:
// - A2 only: 0° region A2, -0.40; 90° one face open, Cpi = Ce(A) = +0.70.
// - C2 only: 0° Cpi = Ce(C) = +0.70; 90° region C2, -0.50.
// - A2 and C2, 4 m² each: 0° sqrt(0.7 - x) = sqrt(x + 0.4) -> x = 0.15; 90° sqrt(0.7 - x) =
//   sqrt(x + 0.5) -> x = 0.10.
// - A2 4 m², D2 1 m²: 0° 4 sqrt(x + 0.4) = sqrt(-0.3 - x) -> 16 (x + 0.4) = -0.3 - x ->
//   x = -6.7 / 17 = -0.3941; 90° 4 sqrt(0.7 - x) = sqrt(x + 0.5) -> 16 (0.7 - x) = x + 0.5 ->
//   x = 10.7 / 17 = +0.6294.
// With A2 open the roof at 90° (EF -1.2, Table 5) has a net uplift of 1.9 q, not 0.7 q. The
// page and the report say which rule gave each value.
TEST_F(Pdin, AberturaDominanteEmFaceParalelaSegueCadaDirecao) {
    const std::string regiao = "região ", balanco = "de acordo com as áreas das aberturas";
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> celulas; // grid row, area
        double cpi0, cpi90;
        std::string origem0, origem90;
    } casos[] = {
        {"A2", {{2, "4"}}, -0.4, 0.7, regiao + "A2", balanco},
        {"C2", {{8, "4"}}, 0.7, -0.5, balanco, regiao + "C2"},
        {"A2 e D2", {{2, "4"}, {10, "1"}}, -6.7 / 17, 10.7 / 17, balanco, balanco},
        {"A2 e C2", {{2, "4"}, {8, "4"}}, 0.15, 0.10, balanco, balanco},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f_ = std::make_unique<TFrm_PDin>();
        F().FormShow();
        DimensoesGalpao();
        for (auto [linha, area] : c.celulas)
            F().DefinirCelula(linha, area);
        AvancarAte(TFrm_PDin::pgCpi);
        const std::string rotulo = "Abertura dominante não situada em zona de alta sucção externa: " +
                                   FormataC("Cpi = %0.2f (", c.cpi0) + c.origem0 +
                                   FormataC(") ou Cpi = %0.2f (", c.cpi90) + c.origem90 + ")";
        EXPECT_EQ(A(F().LabelCpi[62]->text()), rotulo);
        if (const char* d = std::getenv("ZEFIRA_FIGURAS")) {
            F().show();
            QApplication::processEvents();
            F().grab().save(QString::fromStdString((fs::path(d) / "cpi_opcao21.png").string()), "PNG");
        }
        F().SelecionarOpcao(21);
        F().butProximoClick();
        ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
        EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-6);
        EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-6);
        EXPECT_NE(F().fraEditorRTF1->Documento.TextoPlano().find(rotulo), std::string::npos);
        if (c.nome == std::string("A2")) {
            EXPECT_NEAR(F().CeTelhado90, -1.2, 1e-12);
            EXPECT_NEAR(F().CeTelhado90 - F().Cpi[1], -1.9, 1e-6);
        }
    }
}

// The internal-pressure figures the report draws under each wind direction, after its title.
std::vector<std::pair<std::string, std::vector<QImage>>> FigurasCpiDoRelatorio(const plat::DocumentoRico& doc) {
    std::vector<std::pair<std::string, std::vector<QImage>>> r;
    bool depoisDoTitulo = false;
    const auto imagem = [](const std::string& png) {
        return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    };
    for (const plat::ItemDocumento& item : doc.Itens) {
        if (const auto* p = std::get_if<plat::Paragrafo>(&item)) {
            const std::string texto = p->Texto();
            if (texto.find("COEFICIENTES DE PRESSÃO INTERNA") != std::string::npos) depoisDoTitulo = true;
            if (!depoisDoTitulo) continue;
            if (texto.rfind("Redad a ", 0) == 0) r.push_back({texto, {}});
            for (const plat::Trecho& t : p->Trechos)
                if (t.Figura() && !r.empty()) r.back().second.push_back(imagem(t.Png));
        } else if (const auto* f = std::get_if<plat::Figura>(&item); f && depoisDoTitulo && !r.empty()) {
            r.back().second.push_back(imagem(f->Png));
        }
    }
    return r;
}

// Every dominant-opening option decided per wind direction from where the openings lie in it,
// on the shed 30 x 10 x 4, roof 10° (NBR 6123, 6.2.5 c; Table 4, h/b 0.4, a/b 3: at 0° C +0.7,
// A2B2 -0.4; at 90° C1D1 -0.9, C2D2 -0.5; Table 5: EF -1.2 at 90°).
// - C2 alone, windward option: 0° C2 faces the wind with no other opening, the table's end
//   +0.80; 90° C2 lies parallel to the wind outside the zone, Ce of C2D2 -0.50.
// - C2 4 m² and 0.5 m² in A2, windward option: 0° ratio 4 / 0.5 = 8, still +0.80; 90° A2 faces
//   the wind, 0.5 against C2's 4 under suction, below the table's start: C2 dominates, -0.50.
// - C1 alone, high-suction option: 0° C1 faces the wind, +0.80; 90° C1 lies in the zone with no
//   other opening under suction, -0.90.
// - C1 alone, parallel-face option: 0° the opening across the wind sets the inside, one face
//   open: Ce(C) +0.70; 90° in the zone, -0.90.
// - C1 alone, openings: the balance gives the Ce of the one face open, +0.70 and -0.90.
// The labels name the rule of each value; the report copies them and draws each value under its
// own direction, and the record gets the pair per direction.
TEST_F(Pdin, AberturaDominanteDecididaEmCadaDirecao) {
    const std::string semOutras = ", sem outras aberturas em sucção";
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> celulas; // grid row, area
        int opcao;
        double cpi0, cpi90;
        std::string rotulo; // empty: not checked
    } casos[] = {
        {"C2, barlavento", {{8, "4"}}, 19, 0.8, -0.5,
         "Abertura dominante na face de barlavento: Cpi = 0.80 (barlavento C" + semOutras +
             ") ou Cpi = -0.50 (região C2)"},
        // 90°: A2's 0.5 against C2's 4 under suction is below the windward table's start; C2
        // is the dominant opening, parallel to the wind outside the zone: Ce of C2D2.
        {"C2 e A2, barlavento", {{8, "4"}, {2, "0,5"}}, 19, 0.8, -0.5,
         "Abertura dominante na face de barlavento: Cpi = 0.80 (barlavento C, proporção 8.00) ou Cpi = -0.50 "
         "(região C2)"},
        {"C1, alta sucção", {{7, "1"}}, 22, 0.8, -0.9,
         "Abertura dominante situada em zona de alta sucção externa: Cpi = 0.80 (barlavento C" + semOutras +
             ") ou Cpi = -0.90 (alta sucção C1" + semOutras + ")"},
        {"C1, face paralela", {{7, "1"}}, 21, 0.7, -0.9,
         "Abertura dominante não situada em zona de alta sucção externa: Cpi = 0.70 (de acordo com as áreas "
         "das aberturas) ou Cpi = -0.90 (alta sucção C1" + semOutras + ")"},
        {"C1, aberturas", {{7, "1"}}, 24, 0.7, -0.9, "- vento a 0º: Cpi = 0.70\r\n- vento a 90°: Cpi = -0.90"},
    };
    const int rotuloDaOpcao[] = {58, 60, 62, 63, 0, 66};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        S_DadosRedad registro = RegistroEditor();
        const int resultado = Confirmar(registro, [&] {
            DimensoesGalpao();
            for (auto [linha, area] : c.celulas)
                F().DefinirCelula(linha, area);
            AvancarAte(TFrm_PDin::pgCpi);
            F().SelecionarOpcao(c.opcao);
            if (c.opcao == 24) F().butCalcularClick();
            QLabel* rotulo = F().LabelCpi[std::size_t(rotuloDaOpcao[c.opcao - 19])];
            if (!c.rotulo.empty()) {
                std::string mostrado = c.rotulo; // a label shows its line break as one
                if (const auto quebra = mostrado.find("\r\n"); quebra != std::string::npos) mostrado.erase(quebra, 1);
                EXPECT_EQ(A(rotulo->text()), mostrado);
            }
            if (const char* d = std::getenv("ZEFIRA_FIGURAS"); d && c.opcao == 22) {
                F().show();
                QApplication::processEvents();
                F().grab().save(QString::fromStdString((fs::path(d) / "cpi_por_direcao.png").string()), "PNG");
            }
            F().butProximoClick();
            ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
            EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
            EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-7);

            const plat::DocumentoRico& doc = F().fraEditorRTF1->Documento;
            if (!c.rotulo.empty() && c.opcao != 24) {
                EXPECT_NE(doc.TextoPlano().find(c.rotulo), std::string::npos);
            }
            const auto figuras = FigurasCpiDoRelatorio(doc);
            ASSERT_EQ(figuras.size(), 2u);
            EXPECT_EQ(figuras[0].first, "Redad a 0º");
            EXPECT_EQ(figuras[1].first, "Redad a 90º");
            for (int d = 0; d < 2; ++d) {
                QImage esperada;
                DesenhaCpi(esperada, 0, d == 0 ? c.cpi0 : c.cpi90);
                ASSERT_EQ(figuras[d].second.size(), 1u) << d;
                EXPECT_TRUE(figuras[d].second[0] == esperada.convertToFormat(QImage::Format_RGB32)) << d;
            }
            F().butProximoClick(); // OK
        });
        ASSERT_EQ(resultado, 1);
        EXPECT_NEAR(registro.Cpi0, c.cpi0, 1e-7);
        EXPECT_NEAR(registro.Cpi90, c.cpi90, 1e-7);
    }
}

// An option's own case only where its openings dominate, on a 40 x 20 x 6 shed (a/b 2, h/b 0.3),
// roof 10°, V0 40 m/s. NBR 6123 Table 4 (h/b <= 1/2, 2 <= a/b <= 4): at 0° A1B1 -0.8, A2B2 -0.4,
// C +0.7, D -0.3; at 90° A +0.7, B -0.5, C1D1 -0.9, C2D2 -0.5. Table 5 (10°): EG -0.8 at 0°,
// EF -1.2 and GH -0.4 at 90°. 6.2.5 b: windward table from a ratio of 1 (1.5 +0.3, 2 +0.5,
// 3 +0.6), high-suction table from 0.25 (1.5 -0.8, 3 -0.9), a dominant opening on a parallel
// face outside that zone takes Ce of its region.
// - C2 1, A2 6, B2 1, D2 1, windward option: 0° C2 against A2, B2, D2 under suction is 1 / 8,
//   below the table; A2 is the dominant opening (6 against 3), Ce of A2B2 -0.40, and the gable wall C carries 0.7 + 0.4 = 1.1 q. 90° A2 6 against C2, B2, D2:
//   2, +0.50.
// - A2 6, B2 1, D2 1, E 0.5, leeward option: 0° D2 1 against 7.5; A2 dominates (6 against
//   2.5), -0.40. 90° B2
//   1 against 7.5; A windward 6 against B2, D2, E under suction, 2.4: 0.5 + 0.4 × 0.1 = +0.54.
// - A1 4, D2 1, G 1, leeward option: 0° A1 in the high-suction zone against D2 and G (EG),
//   2: -0.8 - 0.5 / 1.5 × 0.1 = -0.8333. 90° B holds none; A1 windward against D2 and G (GH),
//   2: +0.50.
class PdinTeste : public Pdin {
protected:
    // The results tab chosen from another page than the one the form stands on.
    void ResultadosDeOutraPagina() {
        F().PageControl1->setCurrentIndex(TFrm_PDin::pgS3);
        roteiro_.ui.LimparMostrados();
        F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
    }
    // Each route leaves the form on `pagina`, saying `mensagem` and nothing else, not closed by OK.
    void RotasFicamNaPagina(std::initializer_list<std::function<void()>> rotas, int pagina,
                            const std::string& mensagem) {
        for (const auto& rota : rotas) {
            roteiro_.ui.LimparMostrados();
            rota();
            EXPECT_EQ(F().PaginaAtiva(), pagina);
            EXPECT_EQ(roteiro_.Mensagens(), std::vector<std::string>{mensagem});
            EXPECT_NE(F().result(), plat::IDOK);
        }
    }
};

TEST_F(PdinTeste, AberturaDominanteSoOndeDomina) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> celulas; // grid row, area
        int opcao;
        double cpi0, cpi90;
        std::string rotulo;
    } casos[] = {
        {"C2 pequena, barlavento", {{8, "1"}, {2, "6"}, {5, "1"}, {10, "1"}}, 19, -0.4, 0.5,
         "Abertura dominante na face de barlavento: Cpi = -0.40 (região A2) ou Cpi = 0.50 (barlavento A, "
         "proporção 2.00)"},
        {"D2 pequena, sotavento", {{2, "6"}, {5, "1"}, {10, "1"}, {11, "0,5"}}, 20, -0.4, 0.54,
         "Abertura dominante na face de sotavento: Cpi = -0.40 (região A2) ou Cpi = 0.54 (barlavento A, "
         "proporção 2.40)"},
        {"A1 em alta sucção, sotavento", {{1, "4"}, {10, "1"}, {13, "1"}}, 20, -0.8 - 0.5 / 1.5 * 0.1, 0.5,
         "Abertura dominante na face de sotavento: Cpi = -0.83 (alta sucção A1, proporção 2.00) ou Cpi = "
         "0.50 (barlavento A, proporção 2.00)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f_ = std::make_unique<TFrm_PDin>();
        F().FormShow();
        Tipo(0);
        Digitar(F(), "txtDimA", "40");
        Digitar(F(), "txtDimB", "20");
        Digitar(F(), "txtDimH", "6");
        Digitar(F(), "txtDimTeta", "10");
        Digitar(F(), "txtDimP", "5");
        for (auto [linha, area] : c.celulas)
            F().DefinirCelula(linha, area);
        AvancarAte(TFrm_PDin::pgV0);
        Digitar(F(), "txtV0", "40");
        AvancarAte(TFrm_PDin::pgCpi);
        ASSERT_NEAR(F().CeParede[3], 0.7, 1e-12);
        EXPECT_EQ(A(F().LabelCpi[c.opcao == 19 ? 58 : 60]->text()), c.rotulo);
        if (const char* d = std::getenv("ZEFIRA_FIGURAS"); d && c.opcao == 19) {
            F().show();
            QApplication::processEvents();
            F().grab().save(QString::fromStdString((fs::path(d) / "cpi_so_onde_domina.png").string()), "PNG");
        }
        F().SelecionarOpcao(c.opcao);
        F().butProximoClick();
        ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
        EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
        EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-7);
        EXPECT_NE(F().fraEditorRTF1->Documento.TextoPlano().find(c.rotulo), std::string::npos);
        if (c.opcao == 19) {
            EXPECT_NEAR(F().CeParede[3] - F().Cpi[0], 1.1, 1e-7);
        }
    }
}

// An opening area typed that is no number ("2..5", "1,2,3", "3m") was read as no opening: the
// options that the areas give (a dominant opening, the balance of the openings) refuse it naming
// its face, and Next stays on the page; a number (the comma as its decimal point) passes.
TEST_F(Pdin, AreaDeAberturaQueNaoEhNumeroEhRecusada) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgCpi);
    for (const int opcao : {21, 24}) {
        for (const char* texto : {"2..5", "1,2,3", "3m"}) {
            SCOPED_TRACE(std::to_string(opcao) + " " + texto);
            F().DefinirCelula(7, texto); // C1
            F().SelecionarOpcao(opcao);
            roteiro_.ui.LimparMostrados();
            F().butProximoClick();
            EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgCpi);
            EXPECT_EQ(roteiro_.Mensagens(), std::vector<std::string>{std::string("O valor \"") + texto +
                                                                    "\" não pode ser atribuido a C1 pois não é um "
                                                                    "valor numérico válido."});
        }
        F().DefinirCelula(7, "2,5");
        F().SelecionarOpcao(opcao);
        F().butProximoClick();
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
        F().AtivarPagina(TFrm_PDin::pgCpi);
    }
}

TEST_F(Pdin, CpiPelasAberturas) {
    DimensoesGalpao();
    AvancarAte(TFrm_PDin::pgCpi);
    // No opening at all: not computed, and Next does not pass zeros on.
    F().SelecionarOpcao(24);
    F().butCalcularClick();
    EXPECT_FALSE(F().CpiAberturasCalculado);
    EXPECT_NE(A(F().LabelCpi[66]->text()).find("NÃO CALCULADO"), std::string::npos);
    roteiro_.ui.LimparMostrados();
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgCpi);
    EXPECT_EQ(roteiro_.Mensagens().size(), 1u);

    // One face with openings: Cpi is that face's external coefficient for each direction.
    F().DefinirCelula(7, "2"); // C1: C at 0°, C1D1 at 90°
    F().butCalcularClick();
    ASSERT_TRUE(F().CpiAberturasCalculado);
    EXPECT_NEAR(F().CpiAberturas[0], F().CeParede[3], 1e-6);
    EXPECT_NEAR(F().CpiAberturas[1], F().CeParede[7], 1e-6);
    EXPECT_EQ(A(F().LabelCpi[66]->text()),
              FormataC("- vento a 0º: Cpi = %0.2f", F().CeParede[3]) + "\n" +
                  FormataC("- vento a 90°: Cpi = %0.2f", F().CeParede[7]));
    F().butProximoClick();
    EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
    EXPECT_NEAR(F().Cpi[0], F().CeParede[3], 1e-6);
    // Entering the page again with option 24 selected computes at once.
    F().AtivarPagina(TFrm_PDin::pgCpi);
    F().PageControl1Change();
    EXPECT_TRUE(F().CpiAberturasCalculado);
}

TEST_F(Pdin, CoeficienteDeArrastoDaCartaDeValores) {
    DimensoesGalpao(3);
    Digitar(F(), "txtDimH", "40");
    AvancarAte(TFrm_PDin::pgCa);
    EXPECT_DOUBLE_EQ(F().Ca[0], 1.2);
    EXPECT_DOUBLE_EQ(F().Ca[1], 1.2);
    EXPECT_TRUE(F().imgCaVBT->isVisibleTo(&F()));
    EXPECT_FALSE(F().imgCaVBT->pixmap().isNull());
    F().radCaRedad[1]->setChecked(true);
    EXPECT_TRUE(F().imgCaVAT->isVisibleTo(&F()));
    EXPECT_FALSE(F().imgCaVBT->isVisibleTo(&F()));
    // The page and the report say that the charts and the map are traced approximations.
    EXPECT_EQ(A(Filho<QLabel>(F(), "lblAvisoCa")->text()), kAvisoGraficosCa);
    AvancarAte(TFrm_PDin::pgResultados);
    const std::string relatorio = F().fraEditorRTF1->Documento.TextoPlano();
    EXPECT_NE(relatorio.find(kAvisoMapaV0), std::string::npos);
    EXPECT_NE(relatorio.find(kAvisoGraficosCa), std::string::npos);
    double ca0 = 7, ca90 = 7;
    roteiro_.ui.LimparMostrados();
    EXPECT_FALSE(F().GetRedadCA('x', 40, 30, 10, ca0, ca90, nullptr));
    EXPECT_EQ(ca0, 7);
    ASSERT_EQ(roteiro_.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro_.Mensagens()[0], "Uso incorreto da função GetRedadCA\nturbulência pode ser somente 'a' ou 'b'.");
    // A missing chart leaves the values as they were, without a message.
    DefinirPastaDoModulo("/nao/existe/");
    EXPECT_FALSE(F().GetRedadCA('a', 40, 30, 10, ca0, ca90, nullptr));
    EXPECT_EQ(ca0, 7);
}

// ------------------------------------------------------------------ record

TEST_F(Pdin, CopiaParaORegistroSegueAsRegrasDeCadaCampo) {
    S_DadosRedad d = RegistroEditor();
    // The library's copy after OK, on values set straight into the form: the computed results,
    // then the answers.
    const auto copiar = [&] {
        GravaResultadosCalculo(F(), d);
        GravaRespostas(F(), d);
    };
    F().CeParede = {-0.8, -0.5, -0.2, 0.7, -0.4, 0.7, -0.5, -0.9, 0.9, -1.0};
    F().Cpi = {-0.3, 0.0};
    F().SelecionarOpcao(18);
    F().PdinKgf = 100.0;
    copiar();
    EXPECT_DOUBLE_EQ(d.Cpi0, -0.3);
    EXPECT_DOUBLE_EQ(d.Cpi90, -0.3);
    EXPECT_DOUBLE_EQ(d.PressaoDinamica, 1.0);
    EXPECT_DOUBLE_EQ(d.CeParedeA0, -0.8);
    EXPECT_DOUBLE_EQ(d.CeParedeB0, -0.8);
    EXPECT_DOUBLE_EQ(d.CeParedeC90, 0.9); // equal magnitudes: the later one
    EXPECT_EQ(d.OpcaoCpi, 18);
    EXPECT_EQ(d.OpcaoS1, 1);
    EXPECT_EQ(d.OpcaoRugosidade, 4);
    EXPECT_EQ(d.OpcaoS3, 14); // group 3, where the wizard starts

    F().SelecionarOpcao(25);
    F().Cpi = {0.2, -0.5};
    copiar();
    EXPECT_DOUBLE_EQ(d.Cpi0, 0.2);
    EXPECT_DOUBLE_EQ(d.Cpi90, -0.5);

    // The multi-storey building leaves the six roof-side fields as the caller put them.
    Tipo(3);
    d.CeTelhado0Lado1 = d.CeTelhado0Lado2 = d.CeTelhado90Lado1 = d.CeTelhado90Lado2 = 42.0;
    copiar();
    EXPECT_EQ(d.CeTelhado0Lado1, 42.0);
    EXPECT_EQ(d.CeTelhado90Lado2, 42.0);
}

// A run through every page with OK, then the replay of what it stored: the same numbers.
TEST_F(Pdin, ReproducaoDoRegistroDaOsMesmosNumeros) {
    for (int tipo : {0, 1, 2, 3}) {
        S_DadosRedad d = RegistroEditor();
        d.TipoEdificacao = tipo;
        d.DimA = 30;
        d.DimB = 10;
        d.DimH = tipo == 3 ? 40 : 4;
        d.DimTetaH1 = tipo == 2 ? 2 : 10;
        d.DimP = 5;
        // What the wizard showed when OK was pressed.
        decltype(TFrm_PDin::CeParede) ceParede{};
        decltype(TFrm_PDin::CeTelhado) ceTelhado{};
        double pdinKN = 0;
        decltype(TFrm_PDin::Ca) ca{};
        decltype(TFrm_PDin::Cpi) cpi{};
        const int resultado = Confirmar(d, [&] {
            if (tipo != 3) F().DefinirCelula(7, "2");
            AvancarAte(TFrm_PDin::pgV0);
            Digitar(F(), "txtV0", "42.5"); // typed over the map, with decimals
            AvancarAte(TFrm_PDin::pgS1);
            F().SelecionarOpcao(2);
            Digitar(F(), "txtS1D", "40");
            Digitar(F(), "txtS1Theta", "12");
            AvancarAte(TFrm_PDin::pgS2);
            F().SelecionarOpcao(7);
            F().SelecionarOpcao(10);
            AvancarAte(TFrm_PDin::pgS3);
            F().SelecionarOpcao(12);
            if (tipo != 3) {
                AvancarAte(TFrm_PDin::pgCpi);
                F().SelecionarOpcao(24);
            }
            AvancarAte(TFrm_PDin::pgResultados);
            ceParede = F().CeParede;
            ceTelhado = F().CeTelhado;
            pdinKN = F().PdinKN;
            ca = F().Ca;
            cpi = F().Cpi;
            F().butProximoClick(); // OK
        });
        ASSERT_EQ(resultado, 1) << tipo;
        EXPECT_EQ(d.OpcaoClasse, 10) << "OK keeps the class the factor was computed with";

        f_ = std::make_unique<TFrm_PDin>();
        CarregaRegistro(F(), d);
        roteiro_.ui.LimparMostrados();
        ReproduzRespostas(F(), d);
        EXPECT_TRUE(roteiro_.Mensagens().empty()) << tipo << ": " << roteiro_.Mensagens()[0];
        EXPECT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
        EXPECT_DOUBLE_EQ(F().V0, 42.5) << tipo;
        EXPECT_DOUBLE_EQ(F().S1, d.FatorS1) << tipo;
        EXPECT_DOUBLE_EQ(F().S2, d.FatorS2) << tipo;
        EXPECT_DOUBLE_EQ(F().S3, 1.10) << tipo;
        EXPECT_DOUBLE_EQ(F().PdinKN, pdinKN) << tipo;
        EXPECT_EQ(F().CeParede, ceParede) << tipo;
        EXPECT_EQ(F().CeTelhado, ceTelhado) << tipo;
        EXPECT_EQ(F().Ca, ca) << tipo;
        EXPECT_NEAR(F().Cpi[0], cpi[0], 1e-9) << tipo;
        EXPECT_NEAR(F().Cpi[1], cpi[1], 1e-9) << tipo;
    }
}

// Typed heights (z = 20 for S1 and S2, not h + h1 = 4.88) survive OK into the record, with the
// factors they gave, whether the roof is given by its angle or by its rise h1 (1.3 m, whose
// angle shows rounded as 14.57), and also after a visit to page Dimensões by its tab: the record
// gets the q the report shows; the replay of that record computes the same S1, S2 and q.
TEST_F(Pdin, OkGuardaAsAlturasDosFatoresEAReproducaoDaOMesmoQ) {
    struct Caso {
        const char* nome;
        int tipo;
        const char* h1;    // typed with radDimH1; nullptr: the record's angle
        bool abaDimensoes; // Resultados -> Dimensões -> Resultados before OK
    } casos[] = {
        {"ângulo do registro", 0, nullptr, false},
        {"ângulo do registro, aba Dimensões", 0, nullptr, true},
        {"flecha digitada, duas águas", 0, "1,3", false},
        {"flecha digitada, duas águas, aba Dimensões", 0, "1,3", true},
        {"flecha digitada, uma água, aba Dimensões", 1, "1,3", true},
    };
    // By hand: S1 = 1 + (2.5 - 20/100) tan(12° - 3°); S2 = b Fr (z/10)^p of II B; S3 = 1.10.
    const double s1 = 1 + 2.3 * std::tan(9 * M_PI / 180), s2 = 1.00 * 0.98 * std::pow(2.0, 0.09);
    const double vk = 40 * s1 * s2 * 1.10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        S_DadosRedad d = RegistroEditor();
        d.TipoEdificacao = c.tipo;
        d.DimA = 30;
        d.DimB = 10;
        d.DimH = 4;
        d.DimTetaH1 = 10;
        d.DimP = 5;
        std::string relatorio;
        ASSERT_EQ(Confirmar(d,
                            [&] {
                                if (c.h1) {
                                    F().radDimH1->click();
                                    Digitar(F(), "txtDimH1", c.h1);
                                }
                                AvancarAte(TFrm_PDin::pgV0);
                                Digitar(F(), "txtV0", "40");
                                AvancarAte(TFrm_PDin::pgS1);
                                F().SelecionarOpcao(2);
                                Digitar(F(), "txtS1Z", "20");
                                Digitar(F(), "txtS1D", "100");
                                Digitar(F(), "txtS1Theta", "12");
                                AvancarAte(TFrm_PDin::pgS2);
                                F().SelecionarOpcao(5);  // category II
                                F().SelecionarOpcao(10); // class B
                                Digitar(F(), "txtS2Z", "20");
                                AvancarAte(TFrm_PDin::pgS3);
                                F().SelecionarOpcao(12); // group 1
                                AvancarAte(TFrm_PDin::pgResultados);
                                if (c.abaDimensoes) {
                                    F().PageControl1->setCurrentIndex(TFrm_PDin::pgDimensoes);
                                    F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
                                    ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
                                }
                                relatorio = F().fraEditorRTF1->Documento.TextoPlano();
                                F().butProximoClick(); // OK
                            }),
                  1);
        EXPECT_DOUBLE_EQ(d.S1Z, 20.0);
        EXPECT_DOUBLE_EQ(d.S2Z, 20.0);
        EXPECT_EQ(d.OpcaoClasse, 10);
        EXPECT_NEAR(d.FatorS1, s1, 1e-12);
        EXPECT_NEAR(d.FatorS2, s2, 1e-12);
        EXPECT_NEAR(d.PressaoDinamica, vk * vk / 16 * 0.01, 1e-9);
        EXPECT_NE(relatorio.find(FormataNumero(vk * vk / 16, "0.00") + "  kgf/m²"), std::string::npos);

        f_ = std::make_unique<TFrm_PDin>();
        CarregaRegistro(F(), d);
        roteiro_.ui.LimparMostrados();
        ReproduzRespostas(F(), d);
        EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
        EXPECT_NEAR(F().S1, s1, 1e-12);
        EXPECT_NEAR(F().S2, s2, 1e-12);
        EXPECT_NEAR(F().PdinKgf * 0.01, d.PressaoDinamica, 1e-12);
    }
}

// The height and class chosen on page S2 are the user's: going back to page Dimensões by its
// tab or by Anterior, typing an opening or p there, or saving and reopening the job leaves them
// and q. Only a change of what z comes from (here h) derives z = h + h1 and class A again.
TEST_F(Pdin, AlturaEClasseEscolhidasFicamAoVoltarADimensoesEAoReabrirAObra) {
    // Category II, class C, z = 20, V0 38, S3 1: S2 = 1.00 0.95 2^0.10, q = 93.56 kgf/m².
    const double qEscolhida = std::pow(38 * 0.95 * std::pow(2.0, 0.10), 2) / 16;
    // h = 6: z = 6 + 5 tan 10° = 6.88, class A: S2 = 1.00 (0.688)^0.085, q = 84.69 kgf/m².
    const double qH6 = std::pow(38 * std::pow(0.688, 0.085), 2) / 16;
    const fs::path pasta = CriarPastaTemporaria("zefira_altura");
    const std::string obra = (pasta / "altura.zfr").string();
    const auto aba = [this](int pagina) { F().PageControl1->setCurrentIndex(pagina); };
    struct Caso {
        const char* nome;
        std::function<void()> rota; // from page pdin back to it
        const char* z;
        int classe;
        double q;
    } casos[] = {
        {"aba Dimensões e volta",
         [&] {
             aba(TFrm_PDin::pgDimensoes);
             aba(TFrm_PDin::pgPDin);
         },
         "20", 11, qEscolhida},
        {"Anterior até Dimensões e Próximo até pdin",
         [&] {
             while (F().PaginaAtiva() != TFrm_PDin::pgDimensoes)
                 F().BB_AnterClick();
             AvancarAte(TFrm_PDin::pgPDin);
         },
         "20", 11, qEscolhida},
        {"abertura e p digitados em Dimensões",
         [&] {
             aba(TFrm_PDin::pgDimensoes);
             F().DefinirCelula(2, "3");
             Digitar(F(), "txtDimP", "6");
             AvancarAte(TFrm_PDin::pgPDin);
         },
         "20", 11, qEscolhida},
        {"gravar, reabrir e percorrer",
         [&] {
             ASSERT_TRUE(F().GravarObra(obra));
             f_ = std::make_unique<TFrm_PDin>();
             F().FormShow();
             ASSERT_TRUE(F().LerObra(obra));
             AvancarAte(TFrm_PDin::pgPDin);
         },
         "20", 11, qEscolhida},
        {"h mudado deriva z e a classe",
         [&] {
             aba(TFrm_PDin::pgDimensoes);
             Digitar(F(), "txtDimH", "6");
             AvancarAte(TFrm_PDin::pgPDin);
         },
         "6.88", 9, qH6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NovoGalpaoComV0("38");
        AvancarAte(TFrm_PDin::pgS2);
        F().SelecionarOpcao(5);  // category II
        F().SelecionarOpcao(11); // class C
        Digitar(F(), "txtS2Z", "20");
        AvancarAte(TFrm_PDin::pgS3);
        F().SelecionarOpcao(13); // group 2
        AvancarAte(TFrm_PDin::pgPDin);
        ASSERT_NEAR(F().PdinKgf, qEscolhida, 1e-9);
        c.rota();
        ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgPDin);
        EXPECT_EQ(A(F().txtS2Z->text()), c.z);
        EXPECT_EQ(F().OpcaoSelecionada(9, 11), c.classe);
        EXPECT_NEAR(F().PdinKgf, c.q, 1e-9);
        EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
    }
    fs::remove_all(pasta);
}

// A factor or V0 changed through a page tab after Resultados reaches q as well as the record:
// entering Resultados by its tab, and OK, compute Vk and q from the inputs shown.
TEST_F(Pdin, FatorMudadoPorAbaDepoisDeResultadosChegaAPressao) {
    struct Caso {
        const char* nome;
        int pagina;
        std::function<void(TFrm_PDin&)> muda;
        double v0, s3;
    } casos[] = {
        {"S3 group 1", TFrm_PDin::pgS3, [](TFrm_PDin& f) { f.SelecionarOpcao(12); }, 40, 1.10},
        {"V0 typed", TFrm_PDin::pgV0, [](TFrm_PDin& f) { Digitar(f, "txtV0", "45"); }, 45, 0.95},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Category I class A at z = 5 (4.88 is below 5).
        const double vk = c.v0 * 1.0 * 1.10 * std::pow(0.5, 0.06) * c.s3;
        S_DadosRedad d = RegistroEditor();
        const int resultado = Confirmar(d, [&] {
            GalpaoComV0("40");
            AvancarAte(TFrm_PDin::pgResultados);
            ASSERT_DOUBLE_EQ(F().S3, 0.95);
            F().PageControl1->setCurrentIndex(c.pagina);
            c.muda(F());
            F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
            ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
            // The report shows the same Vk.
            EXPECT_NE(F().fraEditorRTF1->Documento.TextoPlano().find(FormataNumero(vk, "0.00") + "  m/s"),
                      std::string::npos);
            F().butProximoClick(); // OK
        });
        ASSERT_EQ(resultado, 1);
        EXPECT_DOUBLE_EQ(d.FatorS3, c.s3);
        EXPECT_DOUBLE_EQ(d.VelocidadeV0, c.v0);
        EXPECT_NEAR(d.PressaoDinamica, vk * vk / 16 * 0.01, 1e-9);
    }
}

// A dominant opening in a zone of high external suction, through page Cpi, on the shed
// 30 x 10 x 4, roof 10° (Table 4, h/b 0.4, a/b 3: at 0° A1B1 -0.8, C +0.7, D -0.3; at 90°
// A +0.7, B -0.5, C1D1 -0.9, C2D2 -0.5; Table 5: EG -0.8 at 0°, EF -1.2 at 90°).
// - A1 3, B1 0.5, D1 1, E 1, C2 0.5: 0° A1 holds the dominant opening (3 against 3); A1 against
//   B1 on the other wall, D1 and E under suction (C2 is windward), 1.2: -0.7 - 0.1 × 0.2 / 0.5.
//   90° A1 is windward and holds it: 3 against B1, D1, E and C2, all under suction, 1: +0.10.
// - A1 0.5, B1 1, D1 2, E 1: no face holds as much as the others together (D 2 against 2.5 at
//   0°, D1 2 against 2.5 at 90°). 0°: nothing windward, so the zone decides by its table: B1,
//   the larger, against A1, D1 and E under suction, 1 / 3.5: -0.4 - 0.1 × (1/28) / 0.25. 90°: A1
//   is windward and lets air in: the balance of A1 +0.7, B1 -0.5, D1 -0.9 and E -1.2.
TEST_F(Pdin, AberturaDominanteEmZonaDeAltaSuccao) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> celulas; // grid row, area
        double cpi0, cpi90;
        std::string regra0, regra90;
    } casos[] = {
        {"A1 domina", {{1, "3"}, {4, "0,5"}, {9, "1"}, {11, "1"}, {8, "0,5"}}, -0.7 - 0.1 * 0.2 / 0.5, 0.1,
         "alta sucção A1, proporção 1.20", "barlavento A, proporção 1.00"},
        {"nenhuma face domina", {{1, "0,5"}, {4, "1"}, {9, "2"}, {11, "1"}}, -0.4 - 1.0 / 70,
         CpiDoBalanco({{0.5, 0.7}, {1, -0.5}, {2, -0.9}, {1, -1.2}}), "alta sucção B1, proporção 0.29",
         "de acordo com as áreas das aberturas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f_ = std::make_unique<TFrm_PDin>();
        F().FormShow();
        DimensoesGalpao();
        for (auto [linha, area] : c.celulas)
            F().DefinirCelula(linha, area);
        AvancarAte(TFrm_PDin::pgCpi);
        ASSERT_NEAR(F().CeParede[4], -0.3, 1e-12); // D at 0°
        ASSERT_NEAR(F().CeParede[6], -0.5, 1e-12); // B at 90°
        ASSERT_NEAR(F().CeParede[7], -0.9, 1e-12); // C1D1 at 90°
        ASSERT_NEAR(F().CeTelhado0, -0.8, 1e-12);  // E at 0°
        ASSERT_NEAR(F().CeTelhado90, -1.2, 1e-12); // E at 90°
        const std::string rotulo = "Abertura dominante situada em zona de alta sucção externa: " +
                                   FormataC("Cpi = %0.2f (", c.cpi0) + c.regra0 +
                                   FormataC(") ou Cpi = %0.2f (", c.cpi90) + c.regra90 + ")";
        EXPECT_EQ(A(F().LabelCpi[63]->text()), rotulo);
        F().SelecionarOpcao(22);
        EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
        F().butProximoClick();
        ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
        EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
        EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-7);
        EXPECT_NE(F().fraEditorRTF1->Documento.TextoPlano().find(rotulo), std::string::npos);
    }
}

// A dominant opening judged face by face, through the page (NBR 6123, 6.2.5 c). Both sheds take
// Table 4's row h/b <= 1/2, 2 <= a/b <= 4 (30 x 10 x 4 and 40 x 20 x 6): at 0° A1B1 -0.8, A2B2
// -0.4, C +0.7, D -0.3; at 90° A +0.7, B -0.5, C1D1 -0.9, C2D2 -0.5. Table 5 (h/b <= 1/2): at 10°
// EG -0.8 (0°), EF -1.2 (90°); at 45° EG -0.7, EF +0.3. A dominant opening is at least as large
// as all the other openings together; the option's own place decides only where it holds one.
// Without one, the zone's table (from 0.25: 0.5 -0.5, 1 -0.7, 1.5 -0.8, 3 -0.9) decides only where
// every opening lies under suction, its ratio the zone of one wall against every other opening
// under suction; wherever an opening lets air in, the balance of Annex D,
// sum A sign(Cpe - x) sqrt|Cpe - x| = 0, decides (CpiDoBalanco). Each row is the same under
// options 19, 20 and 22.
// - 30 x 10 x 4, A1 1, B1 1, C1 3: 0° the windward C1 holds it (3 against 2): 3 / (A1 + B1) = 1.5,
//   +0.30. 90° C1 in the zone (3 against 2), against B1 1 under suction (A1 is windward): 3, -0.90.
// - 40 x 20 x 6, C2 4, A1 1, D2 1: 0° the windward C2 (4 against 2), 4 / (A1 + D2) = 2, +0.50;
//   90° C2 parallel to the wind outside the zone (4 against 2): Ce of C2D2, -0.50.
// - A2, B2, C2, D2 2 m² each: every face 2 against 6, none dominates. 0° sqrt(0.7 - x) =
//   sqrt(x + 0.3) + 2 sqrt(x + 0.4); squared twice, 5x² + 0.8x - 0.12 = 0, x = (-0.8 - sqrt(3.04))
//   / 10 = -0.2544. 90° sqrt(0.7 - x) = 3 sqrt(x + 0.5) -> x = -0.38.
// - A1, B1, C1, D1 2 m² each: none dominates and the windward wall is open both ways: the
//   balance, where the zone's table would say -0.83 (A1 and B1 against D1) and -0.83.
// - A1 1, D1 1, D2 1, B2 1.5: none dominates (0° D 2 against 2.5; 90° B2 1.5 against 3). 0°
//   nothing windward: A1 against D1, D2 and B2, 1 / 3.5 = 0.25 + 1/28, -0.4 - 1/70. 90° A1 is
//   windward: the balance, where the table said -0.46.
// - C1 1, B1 1, B2 1, D2 1.5, the same turned: 0° C1 windward, the balance; 90° nothing windward,
//   C1 against B1, B2 and D2, 1 / 3.5: -0.4 - 1/70.
// - C1 1.9, A1 1, D2 1: C 1.9 against 2 does not dominate and the windward C1 lets air in: the
//   balance, +0.057 at 0° (the zone's 1 against D2 said -0.70); 90° the balance too.
// - C1 2.0, A1 1, D2 1: 0° C dominates (2 against 2), 2 / (A1 + D2) = 1: +0.10. 90° C1 dominates
//   in the zone, against D2 under suction: 2, -0.8 - 0.1 × 0.5 / 1.5.
// - Gable doors C1 5, C2 5, D1 2.5, D2 2.5, windows A1, B1, A2, B2 2 each: 0° C 10 against 13,
//   90° A 4 against 21: no face dominates, the balance both ways, -0.03 at 0° (the table said
//   -0.48, the roof's net 0.32 for 0.77).
// - A1 3, B1 1, D2 1: 0° A1 dominates in the zone, against B1 and D2 under suction: 1.5, -0.80
//   (the zones of both walls together, 4, said -0.90). 90° A dominates, 3 / (B1 + D2): +0.30.
// - D1 3, C1 1, B2 1: 0° D dominates, Ce of D -0.30. 90° D1 dominates in the zone, against C1
//   and B2: 1.5, -0.80.
// - A1 1.5, B1 1, A2 1, D2 1: 0° none dominates, nothing windward: A1 against B1, A2 and D2, 0.5,
//   -0.50. 90° A 2.5 against 2: 2.5 / (B1 + D2) = 1.25, +0.20.
// - Roof 45°, C1 1, E 0.5, B2 1: 90° nothing on the windward wall, but E (EF +0.3) lets air in,
//   and no face dominates: the balance, where the zone's 1 against B2 said -0.70; 0° C1 windward.
TEST_F(PdinTeste, AberturaDominanteJulgadaFaceAFace) {
    const double x0 = (-0.8 - std::sqrt(3.04)) / 10;
    EXPECT_NEAR(CpiDoBalanco({{2, 0.7}, {2, -0.3}, {2, -0.4}, {2, -0.4}}), x0, 1e-12);
    EXPECT_NEAR(CpiDoBalanco({{2, 0.7}, {2, -0.5}, {2, -0.5}, {2, -0.5}}), -0.38, 1e-12);
    const double c19 = CpiDoBalanco({{1.9, 0.7}, {1, -0.8}, {1, -0.3}});
    EXPECT_NEAR(c19, 0.057, 5e-4);
    const double portoes = CpiDoBalanco({{10, 0.7}, {4, -0.8}, {4, -0.4}, {5, -0.3}});
    EXPECT_NEAR(portoes, -0.03, 5e-3);
    EXPECT_NEAR((-0.8 - (-0.4 - 0.1 * (4.0 / 9 - 0.25) / 0.25)) / (-0.8 - portoes), 0.42, 5e-3);
    const std::string balanco = "de acordo com as áreas das aberturas";
    struct Caso {
        const char* nome;
        const char *a, *b, *h, *teta;
        std::vector<std::pair<int, const char*>> celulas; // grid row, area
        double cpi0, cpi90;
        std::string regra0, regra90;
    } casos[] = {
        {"C1 domina a alta sucção", "30", "10", "4", "10", {{1, "1"}, {4, "1"}, {7, "3"}}, 0.3, -0.9,
         "barlavento C, proporção 1.50", "alta sucção C1, proporção 3.00"},
        {"C2 domina a alta sucção", "40", "20", "6", "10", {{8, "4"}, {1, "1"}, {10, "1"}}, 0.5, -0.5,
         "barlavento C, proporção 2.00", "região C2"},
        {"quatro paredes iguais", "40", "20", "6", "10", {{2, "2"}, {5, "2"}, {8, "2"}, {10, "2"}}, x0, -0.38,
         balanco, balanco},
        {"quatro paredes iguais na zona", "40", "20", "6", "10", {{1, "2"}, {4, "2"}, {7, "2"}, {9, "2"}},
         CpiDoBalanco({{2, 0.7}, {2, -0.8}, {2, -0.8}, {2, -0.3}}),
         CpiDoBalanco({{2, 0.7}, {2, -0.5}, {2, -0.9}, {2, -0.9}}), balanco, balanco},
        {"zona sem face dominante", "40", "20", "6", "10", {{1, "1"}, {9, "1"}, {10, "1"}, {5, "1,5"}},
         -0.4 - 1.0 / 70, CpiDoBalanco({{1, 0.7}, {1, -0.9}, {1, -0.5}, {1.5, -0.5}}),
         "alta sucção A1, proporção 0.29", balanco},
        {"zona sem face dominante a 90°", "40", "20", "6", "10", {{7, "1"}, {4, "1"}, {5, "1"}, {10, "1,5"}},
         CpiDoBalanco({{1, 0.7}, {1, -0.8}, {1, -0.4}, {1.5, -0.3}}), -0.4 - 1.0 / 70, balanco,
         "alta sucção C1, proporção 0.29"},
        {"C1 1,9", "40", "20", "6", "10", {{7, "1,9"}, {1, "1"}, {10, "1"}}, c19,
         CpiDoBalanco({{1, 0.7}, {1.9, -0.9}, {1, -0.5}}), balanco, balanco},
        {"C1 2,0", "40", "20", "6", "10", {{7, "2"}, {1, "1"}, {10, "1"}}, 0.1, -0.8 - 0.1 * 0.5 / 1.5,
         "barlavento C, proporção 1.00", "alta sucção C1, proporção 2.00"},
        {"portões e janelas", "40", "20", "6", "10",
         {{7, "5"}, {8, "5"}, {9, "2,5"}, {10, "2,5"}, {1, "2"}, {4, "2"}, {2, "2"}, {5, "2"}}, portoes,
         CpiDoBalanco({{4, 0.7}, {4, -0.5}, {7.5, -0.9}, {7.5, -0.5}}), balanco, balanco},
        {"A1 domina, B1 do outro lado", "40", "20", "6", "10", {{1, "3"}, {4, "1"}, {10, "1"}}, -0.8, 0.3,
         "alta sucção A1, proporção 1.50", "barlavento A, proporção 1.50"},
        {"D1 domina a 90°", "40", "20", "6", "10", {{9, "3"}, {7, "1"}, {5, "1"}}, -0.3, -0.8, "sotavento D",
         "alta sucção D1, proporção 1.50"},
        {"zona nas duas paredes", "40", "20", "6", "10", {{1, "1,5"}, {4, "1"}, {2, "1"}, {10, "1"}}, -0.5,
         0.2,
         "alta sucção A1, proporção 0.50", "barlavento A, proporção 1.25"},
        {"telhado a barlavento", "40", "20", "6", "45", {{7, "1"}, {11, "0,5"}, {5, "1"}},
         CpiDoBalanco({{1, 0.7}, {0.5, -0.7}, {1, -0.4}}), CpiDoBalanco({{1, -0.9}, {0.5, 0.3}, {1, -0.5}}),
         balanco, balanco},
    };
    const std::map<int, std::pair<int, const char*>> rotulos = {
        {19, {58, "Abertura dominante na face de barlavento"}},
        {20, {60, "Abertura dominante na face de sotavento"}},
        {22, {63, "Abertura dominante situada em zona de alta sucção externa"}}};
    // The wizard as the editor opens it, once per row and option: the label, the value Next
    // passes on, the report and the record the editor gets back.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int opcao : {19, 20, 22}) {
            SCOPED_TRACE(opcao);
            const auto& [numero, caso] = rotulos.at(opcao);
            const std::string rotulo = std::string(caso) + FormataC(": Cpi = %0.2f (", c.cpi0) + c.regra0 +
                                       FormataC(") ou Cpi = %0.2f (", c.cpi90) + c.regra90 + ")";
            S_DadosRedad registro = RegistroEditor();
            const int resultado = Confirmar(registro, [&] {
                Tipo(0);
                Digitar(F(), "txtDimA", c.a);
                Digitar(F(), "txtDimB", c.b);
                Digitar(F(), "txtDimH", c.h);
                Digitar(F(), "txtDimTeta", c.teta);
                Digitar(F(), "txtDimP", "5");
                for (auto [linha, area] : c.celulas)
                    F().DefinirCelula(linha, area);
                AvancarAte(TFrm_PDin::pgCpi);
                const double ce[] = {-0.8, -0.4, -0.2, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5};
                for (int i : {0, 1, 3, 4, 5, 6, 7, 8})
                    ASSERT_NEAR(F().CeParede[std::size_t(i)], ce[i], 1e-12) << i;
                const bool a45 = std::string(c.teta) == "45";
                ASSERT_NEAR(F().CeTelhado0, a45 ? -0.7 : -0.8, 1e-12);
                ASSERT_NEAR(F().CeTelhado90, a45 ? 0.3 : -1.2, 1e-12);
                EXPECT_EQ(A(F().LabelCpi[std::size_t(numero)]->text()), rotulo);
                F().SelecionarOpcao(opcao);
                EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
                EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-7);
                F().butProximoClick();
                ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
                EXPECT_NE(F().fraEditorRTF1->Documento.TextoPlano().find(rotulo), std::string::npos);
                F().butProximoClick(); // OK
            });
            ASSERT_EQ(resultado, 1);
            EXPECT_NEAR(registro.Cpi0, c.cpi0, 1e-7);
            EXPECT_NEAR(registro.Cpi90, c.cpi90, 1e-7);
        }
    }
}

// One Cpi pair from the inputs as they stand, whatever route reaches Resultados and OK: the
// button that computes it, Next, the tabs in any order, a change of the areas, the roof slope or
// the type through the Dimensões tab after the option was chosen, the user's values typed after
// their option. The shed 30 x 10 x 4 (NBR 6123 Table 4, h/b 0.4, a/b 3): at 0° A2B2 -0.4,
// C +0.7, D -0.3; at 90° A +0.7, C1D1 -0.9. Table 5 (h/b <= 1/2): at 10° EG -0.8, EF -1.2; at
// 45° EG -0.7, EF +0.3. One-slope roof (Table 6) at 10°: -1.0 for the windward part at 0° and for
// the high half at 90°. The balance sum A sign(Cpe - x) sqrt|Cpe - x| = 0 of two equal areas is
// the mean of their Cpe:
// - C1 1, D1 1: 0° (0.7 - 0.3) / 2 = +0.20; 90° both -0.9, -0.90.
// - C1 1, A2 1: 0° (0.7 - 0.4) / 2 = +0.15; 90° (-0.9 + 0.7) / 2 = -0.10.
// - C1 1, E 1, two slopes at 10°: 0° (0.7 - 0.8) / 2 = -0.05; 90° (-0.9 - 1.2) / 2 = -1.05. At
//   45°: 0° (0.7 - 0.7) / 2 = 0; 90° (-0.9 + 0.3) / 2 = -0.30. One slope at 10°: 0° (0.7 - 1.0)
//   / 2 = -0.15; 90° (-0.9 - 1.0) / 2 = -0.95. Arched roof of rise 1 (Table 9 block of rise
//   ratio 0.1, h/b 0.4 at 0.6 between 0.25 and 0.5): windward strip -1.2 - 0.6 × 0.3 = -1.38
//   at 90°, zone 1 -0.8 - 0.6 × 0.1 = -0.86 at 0°: 0° (0.7 - 0.86) / 2 = -0.08; 90° (-0.9 -
//   1.38) / 2 = -1.14.
// - A job saved with the user's values and opened on page Resultados hands them on; one opened
//   on page Cpi that kept no option (every option key 0) hands on option 17, which the page then shows as chosen, the
//   report names and the record gets with its governing value, -0.3 for both directions.
// - Windward option, C1 3, A1 1, B1 1 (+0.30, -0.90), then C2 4 and A2 0.5 alone: 0° ratio 8,
//   +0.80 (6.2.5 b); 90° C2 parallel to the wind outside the zone, Ce of C2D2 -0.50.
// The label, the page's pair, the report's text and figures, the roof's Ce and the record all
// carry the same numbers.
TEST_F(PdinTeste, CpiDasEntradasAtuaisPorQualquerRota) {
    using Passo = std::function<void(TFrm_PDin&)>;
    using Areas = std::vector<std::pair<int, const char*>>; // grid row, area
    const auto aba = [](int pagina) -> Passo {
        return [pagina](TFrm_PDin& f) { f.PageControl1->setCurrentIndex(pagina); };
    };
    const auto clicar = [](const char* botao) -> Passo {
        return [botao](TFrm_PDin& f) { Clicar(f, botao); };
    };
    const auto digitar = [](const char* edit, const char* texto) -> Passo {
        return [edit, texto](TFrm_PDin& f) { Digitar(f, edit, texto); };
    };
    const auto areas = [](Areas celulas) -> Passo {
        return [celulas](TFrm_PDin& f) {
            for (auto [linha, area] : celulas)
                f.DefinirCelula(linha, area);
        };
    };
    const Passo proximo = [](TFrm_PDin& f) { f.butProximoClick(); };
    const Passo anterior = [](TFrm_PDin& f) { f.BB_AnterClick(); };
    const Passo umaAgua = [](TFrm_PDin& f) { f.tabTipoEdificacao->setCurrentIndex(1); };
    const Passo arco = [](TFrm_PDin& f) { f.tabTipoEdificacao->setCurrentIndex(2); };
    // The job saved, the page's choice changed, and the job opened again where the route is; the
    // wizard is then on page Dimensões, with the buttons of that page.
    const fs::path pasta = CriarPastaTemporaria("zefira_rotas");
    const std::string obra = (pasta / "rota.zfr").string();
    const auto reabrir = [&](bool semOpcao) -> Passo {
        return [obra, semOpcao](TFrm_PDin& f) {
            ASSERT_TRUE(f.GravarObra(obra));
            if (semOpcao) {
                ASSERT_TRUE(plat::ArquivoIni(obra).GravarBool("Zefira", "cpi.op9.ck", false));
            }
            f.SelecionarOpcao(18);
            Digitar(f, "txtCpi1", "0,1");
            Digitar(f, "txtCpi2", "0,1");
            ASSERT_TRUE(f.LerObra(obra));
            EXPECT_EQ(f.PaginaAtiva(), TFrm_PDin::pgDimensoes);
            EXPECT_EQ(A(f.butProximo->text()), "&Próximo");
            EXPECT_FALSE(f.butOk->isEnabled());
            EXPECT_FALSE(f.BB_Anter->isEnabled());
        };
    };
    const Areas c1d1 = {{7, "1"}, {9, "1"}}, c1e = {{7, "1"}, {11, "1"}};
    const Areas c1a1b1 = {{7, "3"}, {1, "1"}, {4, "1"}};
    const Passo resultados = aba(TFrm_PDin::pgResultados), dimensoes = aba(TFrm_PDin::pgDimensoes);
    const Passo calcular = clicar("butCalcular"), teta45 = digitar("txtDimTeta", "45");
    const Passo usuario = [](TFrm_PDin& f) {
        Clicar(f, "RadioButton25");
        Digitar(f, "txtCpi1", "0,35");
        Digitar(f, "txtCpi2", "-0,45");
    };
    const Passo paraC1A2 = areas({{9, "0"}, {2, "1"}});
    const Passo paraC2A2 = areas({{7, "0"}, {1, "0"}, {4, "0"}, {8, "4"}, {2, "0,5"}});
    struct Caso {
        const char* nome;
        Areas celulas;           // before the route
        std::vector<Passo> rota; // from page Cpi to page Resultados
        int opcao, tipo;
        double cpi0, cpi90, ce0, ce90; // Cpi pair, roof Ce at 0° and 90°
    } casos[] = {
        {"Calcular e a aba Resultados", c1d1, {calcular, resultados}, 24, 0, 0.2, -0.9, -0.8, -1.2},
        {"Calcular e Próximo", c1d1, {calcular, proximo}, 24, 0, 0.2, -0.9, -0.8, -1.2},
        {"Calcular, abas Ce Telhado e Resultados", c1d1, {calcular, aba(TFrm_PDin::pgCpeTelhado), resultados},
         24, 0, 0.2, -0.9, -0.8, -1.2},
        {"áreas mudadas, Cpi e Resultados por abas", c1d1,
         {calcular, proximo, dimensoes, paraC1A2, aba(TFrm_PDin::pgCpi), resultados}, 24, 0, 0.15, -0.1, -0.8,
         -1.2},
        {"áreas mudadas, direto a Resultados", c1d1, {calcular, proximo, dimensoes, paraC1A2, resultados}, 24,
         0, 0.15, -0.1, -0.8, -1.2},
        {"inclinação mudada, direto a Resultados", c1e, {calcular, proximo, dimensoes, teta45, resultados}, 24,
         0, 0.0, -0.3, -0.7, 0.3},
        {"inclinação mudada, Cpi por aba e Próximo", c1e,
         {calcular, proximo, dimensoes, teta45, aba(TFrm_PDin::pgCpi), proximo}, 24, 0, 0.0, -0.3, -0.7, 0.3},
        {"inclinação mudada, Anterior até Cpi e Próximo", c1e,
         {calcular, proximo, dimensoes, teta45, resultados, anterior, proximo}, 24, 0, 0.0, -0.3, -0.7, 0.3},
        {"tipo mudado, direto a Resultados", c1e, {calcular, proximo, dimensoes, umaAgua, resultados}, 24, 1,
         -0.15, -0.95, -1.0, -1.0},
        {"arco, flecha mudada, direto a Resultados", c1e,
         {calcular, proximo, dimensoes, arco, digitar("txtDimH1", "1"), resultados}, 24, 2, -0.08, -1.14, -0.86,
         -1.38},
        {"valores do usuário digitados depois da opção", {},
         {clicar("RadioButton25"), digitar("txtCpi1", "0,35"), digitar("txtCpi2", "-0,45"), resultados}, 25,
         0, 0.35, -0.45, -0.8, -1.2},
        {"obra com valores do usuário reaberta em Resultados", {}, {usuario, resultados, reabrir(false), resultados},
         25, 0, 0.35, -0.45, -0.8, -1.2},
        {"obra sem opção reaberta", {}, {usuario, reabrir(true), resultados}, 17, 0, 0.2, -0.3, -0.8, -1.2},
        {"barlavento, áreas mudadas, direto a Resultados", c1a1b1,
         {clicar("RadioButton19"), proximo, dimensoes, paraC2A2, resultados}, 19, 0, 0.8, -0.5, -0.8, -1.2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        S_DadosRedad registro = RegistroEditor();
        const int resultado = Confirmar(registro, [&] {
            DimensoesGalpao();
            for (auto [linha, area] : c.celulas)
                F().DefinirCelula(linha, area);
            AvancarAte(TFrm_PDin::pgCpi);
            for (const Passo& passo : c.rota)
                passo(F());
            ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
            const std::string opcao = "RadioButton" + std::to_string(c.opcao);
            EXPECT_TRUE(Filho<QRadioButton>(F(), opcao.c_str())->isChecked());
            EXPECT_EQ(F().TipoEdificacao(), c.tipo);
            // The page.
            EXPECT_NEAR(F().Cpi[0], c.cpi0, 1e-7);
            EXPECT_NEAR(F().Cpi[1], c.cpi90, 1e-7);
            EXPECT_NEAR(F().CeTelhado0, c.ce0, 1e-12);
            EXPECT_NEAR(F().CeTelhado90, c.ce90, 1e-12);
            std::string rotulo;
            if (c.opcao == 24) {
                rotulo = FormataC("- vento a 0º: Cpi = %0.2f\n", c.cpi0) +
                         FormataC("- vento a 90°: Cpi = %0.2f", c.cpi90);
                EXPECT_EQ(A(F().LabelCpi[66]->text()), rotulo);
            } else if (c.opcao == 19) {
                rotulo = "Abertura dominante na face de barlavento: Cpi = 0.80 (barlavento C, proporção 8.00) "
                         "ou Cpi = -0.50 (região C2)";
                EXPECT_EQ(A(F().LabelCpi[58]->text()), rotulo);
            } else if (c.opcao == 17) {
                rotulo = "Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:";
            }
            // The report's text and its figures.
            const plat::DocumentoRico& doc = F().fraEditorRTF1->Documento;
            if (!rotulo.empty()) {
                EXPECT_NE(doc.TextoPlano().find(rotulo + "\n"), std::string::npos);
            }
            // Option 17's two values are alternatives: both are drawn under each direction.
            const auto figuras = FigurasCpiDoRelatorio(doc);
            ASSERT_EQ(figuras.size(), 2u);
            for (std::size_t d = 0; d < 2; ++d) {
                std::vector<double> valores = {d == 0 ? c.cpi0 : c.cpi90};
                if (c.opcao == 17) valores = {c.cpi0, c.cpi90};
                ASSERT_EQ(figuras[d].second.size(), valores.size()) << d;
                for (std::size_t k = 0; k < valores.size(); ++k) {
                    QImage esperada;
                    DesenhaCpi(esperada, c.tipo, valores[k]);
                    EXPECT_TRUE(figuras[d].second[k] == esperada.convertToFormat(QImage::Format_RGB32)) << d;
                }
            }
            F().butProximoClick(); // OK
        });
        // The record the editor gets.
        ASSERT_EQ(resultado, 1);
        EXPECT_EQ(registro.OpcaoCpi, c.opcao);
        EXPECT_NEAR(registro.Cpi0, c.opcao == 17 ? -0.3 : c.cpi0, 1e-7);
        EXPECT_NEAR(registro.Cpi90, c.opcao == 17 ? -0.3 : c.cpi90, 1e-7);
        EXPECT_NEAR(registro.CeTelhado0, c.ce0, 1e-12);
        EXPECT_NEAR(registro.CeTelhado90, c.ce90, 1e-12);
    }
    fs::remove_all(pasta);
}

// OK given away from page Resultados (after a change through a tab, or before the report was
// ever built) hands the editor the pair of the inputs as they stand, and the report, with the
// report file the caller named, carries the same: C1 1 and D1 1 on the shed 30 x 10 x 4 give
// (0.7 - 0.3) / 2 = +0.20 and -0.90; D1 closed and A2 1 opened, (0.7 - 0.4) / 2 = +0.15 and
// (-0.9 + 0.7) / 2 = -0.10 (Table 4, h/b 0.4, a/b 3).
TEST_F(PdinTeste, OkForaDeResultadosLevaORelatorioDoRegistro) {
    const fs::path pasta = CriarPastaTemporaria("zefira_ok");
    struct Caso {
        const char* nome;
        bool passaPorResultados;
        int paginaDoOk;
    } casos[] = {
        {"Resultados, áreas mudadas, OK em Dimensões", true, TFrm_PDin::pgDimensoes},
        {"Resultados, áreas mudadas, OK em Cpi", true, TFrm_PDin::pgCpi},
        {"OK em Cpi sem passar por Resultados", false, TFrm_PDin::pgCpi},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = (pasta / (std::to_string(&c - casos) + ".rtf")).string();
        S_DadosRedad registro = RegistroEditor();
        std::strcpy(registro.ArquivoRelatorio, arquivo.c_str());
        std::string texto;
        std::vector<std::pair<std::string, std::vector<QImage>>> figuras;
        const int resultado = Confirmar(registro, [&] {
            DimensoesGalpao();
            F().DefinirCelula(7, "1");
            F().DefinirCelula(9, "1");
            AvancarAte(TFrm_PDin::pgCpi);
            F().SelecionarOpcao(24);
            if (c.passaPorResultados) AvancarAte(TFrm_PDin::pgResultados);
            F().PageControl1->setCurrentIndex(TFrm_PDin::pgDimensoes);
            F().DefinirCelula(9, "0");
            F().DefinirCelula(2, "1");
            F().PageControl1->setCurrentIndex(c.paginaDoOk);
            F().butOkClick();
            texto = F().fraEditorRTF1->Documento.TextoPlano();
            figuras = FigurasCpiDoRelatorio(F().fraEditorRTF1->Documento);
        });
        ASSERT_EQ(resultado, 1);
        EXPECT_NEAR(registro.Cpi0, 0.15, 1e-7);
        EXPECT_NEAR(registro.Cpi90, -0.1, 1e-7);
        EXPECT_NE(texto.find("- vento a 0º: Cpi = 0.15\n- vento a 90°: Cpi = -0.10\n"), std::string::npos);
        ASSERT_EQ(figuras.size(), 2u);
        for (std::size_t d = 0; d < 2; ++d) {
            QImage esperada;
            DesenhaCpi(esperada, 0, d == 0 ? 0.15 : -0.1);
            ASSERT_EQ(figuras[d].second.size(), 1u) << d;
            EXPECT_TRUE(figuras[d].second[0] == esperada.convertToFormat(QImage::Format_RGB32)) << d;
        }
        std::string rtf;
        ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, rtf));
        EXPECT_NE(rtf.find("Cpi = 0.15"), std::string::npos);
        EXPECT_NE(rtf.find("Cpi = -0.10"), std::string::npos);
        EXPECT_EQ(rtf.find("Cpi = 0.20"), std::string::npos);
    }
    fs::remove_all(pasta);
}

// Inputs that give no Cpi, or no coefficient, stop every route to Resultados and OK with the
// message Next gives there, on the page where they are mended: option 24 without any opening,
// option 25 with a value missing, a shorter than b (the tables read a as the larger side).
TEST_F(PdinTeste, SemCoeficienteNenhumaRotaChegaAoResultado) {
    struct Caso {
        const char* nome;
        const char *a, *b;
        int opcao;          // chosen on page Cpi (0: the page is not reached)
        const char* cpi2;   // typed in txtCpi2
        int pagina;         // where the refusal leaves the user
        std::string mensagem;
    } casos[] = {
        {"aberturas sem nenhuma", "30", "10", 24, "", TFrm_PDin::pgCpi, "Nenhuma abertura declarada"},
        {"valor do usuário faltando", "30", "10", 25, "", TFrm_PDin::pgCpi,
         "CPI2 deve ter um valor definido."},
        {"a menor que b", "10", "30", 0, "", TFrm_PDin::pgDimensoes,
         "A dimensão a precisa ser a maior dimensão horizontal (a/b a partir de 1)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        S_DadosRedad registro = RegistroEditor();
        const int resultado = Confirmar(registro, [&] {
            DimensoesGalpao();
            Digitar(F(), "txtDimA", "30");
            Digitar(F(), "txtDimB", "10");
            AvancarAte(TFrm_PDin::pgCpi);
            if (c.opcao) {
                Clicar(F(), ("RadioButton" + std::to_string(c.opcao)).c_str());
                Digitar(F(), "txtCpi1", "0,2");
                Digitar(F(), "txtCpi2", c.cpi2);
            }
            Digitar(F(), "txtDimA", c.a);
            Digitar(F(), "txtDimB", c.b);
            // Next on the page of the fault says what every other route must say.
            F().AtivarPagina(c.pagina);
            F().PageControl1Change();
            roteiro_.ui.LimparMostrados();
            F().butProximoClick();
            EXPECT_EQ(F().PaginaAtiva(), c.pagina);
            ASSERT_EQ(roteiro_.Mensagens(), std::vector<std::string>{c.mensagem});
            // The tabs, from the page of the fault and from another one, and OK.
            RotasFicamNaPagina({[&] { F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados); },
                                [&] { ResultadosDeOutraPagina(); }, [&] { F().butOkClick(); }},
                               c.pagina, c.mensagem);
        });
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(registro.Cpi0, 0.0);
    }
}

// The drag of a multi-storey building follows its dimensions on every route too: a value chart
// whose Ca grows across it (0.1 per 40 pixels of l1/l2), a changed through the Dimensões tab
// after Resultados, then back to Resultados by its tab: the report and the record get the Ca a
// new wizard reaches by Next with the same dimensions, not the one of the old a.
TEST_F(PdinTeste, ArrastoDasDimensoesAtuaisPorQualquerRota) {
    QImage valores(600, 600, QImage::Format_RGB32);
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 600; ++y)
            valores.setPixel(x, y, qRgb(x / 4, 0, 0));
    ASSERT_TRUE(valores.save(QString::fromStdString(PastaDoModulo() + "Imagens/zfr_vbtval.bmp"), "BMP"));
    const auto predio = [&](const char* a) {
        DimensoesGalpao(3);
        Digitar(F(), "txtDimA", a);
        Digitar(F(), "txtDimH", "40");
    };
    std::array<double, 2> porProximo{}, antes{};
    S_DadosRedad direto = RegistroEditor();
    ASSERT_EQ(Confirmar(direto,
                        [&] {
                            predio("20");
                            AvancarAte(TFrm_PDin::pgResultados);
                            porProximo = F().Ca;
                            F().butProximoClick();
                        }),
              1);
    S_DadosRedad registro = RegistroEditor();
    std::string relatorio;
    ASSERT_EQ(Confirmar(registro,
                        [&] {
                            predio("30");
                            AvancarAte(TFrm_PDin::pgResultados);
                            antes = F().Ca;
                            F().PageControl1->setCurrentIndex(TFrm_PDin::pgDimensoes);
                            Digitar(F(), "txtDimA", "20");
                            F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
                            ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
                            relatorio = F().fraEditorRTF1->Documento.TextoPlano();
                            F().butProximoClick();
                        }),
              1);
    EXPECT_NE(antes, porProximo);
    EXPECT_EQ(registro.Ca0, porProximo[0]);
    EXPECT_EQ(registro.Ca90, porProximo[1]);
    EXPECT_EQ(direto.Ca0, porProximo[0]);
    for (double ca : porProximo)
        EXPECT_NE(relatorio.find("ca = " + FormataNumero(ca, "0.00") + "\n"), std::string::npos) << ca;
}

// A drag chart that cannot be read gives no Ca, or no picture of it: Next, the Resultados tab
// and OK stop on page Ca with a message naming the chart, and the editor gets nothing, rather
// than a Ca of zero or the one of the other turbulence read before.
TEST_F(PdinTeste, ArrastoSemGraficoNaoChegaAoRegistro) {
    struct Caso {
        const char* nome;
        char letra;          // turbulence chosen
        const char* arquivo; // the chart taken away
    } casos[] = {{"baixa turbulência sem valores", 'b', "zfr_vbtval.bmp"},
                 {"alta turbulência sem valores, baixa lida antes", 'a', "zfr_vatval.bmp"},
                 {"baixa turbulência sem o gráfico mostrado", 'b', "zfr_vbt.bmp"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string grafico = PastaDoModulo() + "Imagens/" + c.arquivo;
        const std::string guardado = grafico + ".guardado";
        fs::rename(grafico, guardado);
        S_DadosRedad registro = RegistroEditor();
        registro.Ca0 = 7.0;
        const int resultado = Confirmar(registro, [&] {
            DimensoesGalpao(3);
            Digitar(F(), "txtDimH", "40");
            AvancarAte(TFrm_PDin::pgCa);
            F().radCaRedad[c.letra == 'a' ? 1 : 0]->setChecked(true);
            const std::string mensagem =
                "Não foi possível ler o gráfico dos coeficientes de arrasto " + grafico;
            RotasFicamNaPagina({[&] { F().butProximoClick(); }, [&] { ResultadosDeOutraPagina(); },
                                [&] { F().butOkClick(); }},
                               TFrm_PDin::pgCa, mensagem);
        });
        fs::rename(guardado, grafico);
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(registro.Ca0, 7.0);
    }
}

// A type changed through the Dimensões tab after Resultados hands on what the new type computes
// and nothing of the old one: a shed's wall, roof and Cpi values do not pass as a multi-storey
// building's, nor the building's drag as a shed's. Each record equals that of a run of the new
// type alone with the same inputs and the same Cpi option.
TEST_F(PdinTeste, TipoMudadoNaoLevaCoeficientesDoTipoAnterior) {
    const auto campos = [](const S_DadosRedad& d) {
        return std::vector<double>{d.Cpi0,       d.Cpi90,      d.CeTelhado0,  d.CeTelhado90, d.CeParedeA0,
                                   d.CeParedeC0, d.CeParedeD0, d.CeParedeA90, d.CeParedeB90, d.CeParedeC90,
                                   d.Ca0,        d.Ca90,       d.PressaoDinamica};
    };
    const auto entradas = [&](int tipo) {
        DimensoesGalpao(tipo);
        F().DefinirCelula(7, "1");
        F().DefinirCelula(9, "1");
        F().SelecionarOpcao(24);
    };
    for (auto [de, para] : {std::pair{0, 3}, std::pair{3, 0}}) {
        SCOPED_TRACE(std::to_string(de) + " -> " + std::to_string(para));
        S_DadosRedad so = RegistroEditor(), mudado = RegistroEditor();
        ASSERT_EQ(Confirmar(so,
                            [&] {
                                entradas(para);
                                AvancarAte(TFrm_PDin::pgResultados);
                                F().butProximoClick();
                            }),
                  1);
        ASSERT_EQ(Confirmar(mudado,
                            [&] {
                                entradas(de);
                                AvancarAte(TFrm_PDin::pgResultados);
                                F().PageControl1->setCurrentIndex(TFrm_PDin::pgDimensoes);
                                Tipo(para);
                                if (para != 3) Digitar(F(), "txtDimTeta", "10");
                                F().PageControl1->setCurrentIndex(TFrm_PDin::pgResultados);
                                ASSERT_EQ(F().PaginaAtiva(), TFrm_PDin::pgResultados);
                                F().butProximoClick();
                            }),
                  1);
        EXPECT_EQ(campos(mudado), campos(so));
    }
}

} // namespace
