// The wind library as its caller sees it: zefira/zefira.so loaded with dlopen from the
// program folder, its four exports, the module options set by a call without a record,
// the modal wizard driven through the scripted UI, and the replay of stored answers.
#include "PastaTemporaria.h"
#include "ZefiraTeste.h"
#include "FormularioQt.h"

#include <QTabBar>
#include <QTableWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <cstring>

using namespace zefira_teste;
namespace fs = std::filesystem;

namespace {

class ZefiraModulo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        ASSERT_NE(Lib().handle, nullptr) << dlerror();
        ASSERT_NE(Lib().ZefiraEx, nullptr);
    }
    void TearDown() override {
        // The module options live as long as the library: put them back for the next test.
        for (int modo : {2, 8, 10})
            Lib().ZefiraEx(nullptr, modo);
    }
    RoteiroUi roteiro_;
};

TEST_F(ZefiraModulo, QuatroExportacoesSemRegistroDevolvemZero) {
    EXPECT_NE(Lib().Zefira, nullptr);
    EXPECT_NE(Lib().Zefira1, nullptr);
    EXPECT_NE(Lib().ZefiraEx1, nullptr);
    EXPECT_EQ(Lib().Zefira(nullptr), 0);
    EXPECT_EQ(Lib().Zefira1(nullptr), 0);
    for (int modo : {0, 1, 4, 11, -3})
        EXPECT_EQ(Lib().ZefiraEx1(nullptr, modo), 0) << modo;
    // The worker stays inside the library.
    EXPECT_EQ(dlsym(Lib().handle, "_ZN6zefira12ExecutaRedadEP12S_DadosRedadi"), nullptr);
    EXPECT_TRUE(roteiro_.ui.Mostrados().empty());
}

TEST_F(ZefiraModulo, RegistroDoEditorAbreODimensoesComOsTiposLivres) {
    S_DadosRedad d = RegistroEditor();
    const S_DadosRedad antes = d;
    bool visto = false;
    roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
        visto = true;
        EXPECT_EQ(A(f.windowTitle()), "Zefira");
        EXPECT_EQ(Pagina(f), 0);
        for (const char* e : {"txtDimA", "txtDimB", "txtDimH", "txtDimTeta", "txtDimP"})
            EXPECT_EQ(A(Filho<QLineEdit>(f, e)->text()), "0.00") << e;
        // The pictures come from the library's own folder.
        EXPECT_FALSE(Filho<QLabel>(f, "imgMapa")->pixmap().isNull());
        EXPECT_FALSE(Filho<QLabel>(f, "imgS1")->pixmap().isNull());
        auto* tipos = Filho<QTabBar>(f, "tabTipoEdificacao");
        EXPECT_FALSE(tipos->isHidden());
        EXPECT_TRUE(tipos->isEnabled());
        EXPECT_EQ(tipos->currentIndex(), 0);
        return int(plat::IDCANCEL);
    }));
    EXPECT_EQ(Lib().Zefira(&d), 0);
    EXPECT_TRUE(visto);
    // Cancel leaves the record byte for byte as it was.
    EXPECT_EQ(std::memcmp(&d, &antes, sizeof d), 0);
}

TEST_F(ZefiraModulo, ModosSemRegistroAjustamOsProximosAssistentes) {
    struct Caso {
        std::vector<int> modos;
        bool tiposLivres;
        int tipo;
        bool aberturas;
        bool dimensoes;
    } casos[] = {
        {{4}, false, 0, true, true},     {{7}, false, 3, true, true},    {{7, 8}, true, 0, true, true},
        {{6, 11}, false, 2, true, true}, {{3}, true, 0, false, true},    {{3, 2}, true, 0, true, true},
        {{9}, true, 0, true, false},     {{9, 10}, true, 0, true, true},
    };
    for (const Caso& c : casos) {
        for (int modo : {2, 8, 10})
            Lib().ZefiraEx(nullptr, modo);
        for (int modo : c.modos)
            EXPECT_EQ(Lib().ZefiraEx(nullptr, modo), 0);
        S_DadosRedad d = RegistroEditor();
        roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
            auto* tipos = Filho<QTabBar>(f, "tabTipoEdificacao");
            EXPECT_EQ(tipos->isEnabled(), c.tiposLivres) << c.modos[0];
            EXPECT_EQ(tipos->currentIndex(), c.tipo) << c.modos[0];
            EXPECT_EQ(!Filho(f, "grid")->isHidden(), c.aberturas) << c.modos[0];
            EXPECT_EQ(Filho(f, "RadioButton24")->isEnabled(), c.aberturas) << c.modos[0];
            EXPECT_EQ(Filho(f, "GroupBox3")->isEnabled(), c.dimensoes) << c.modos[0];
            return int(plat::IDCANCEL);
        }));
        EXPECT_EQ(Lib().ZefiraEx1(&d, 0), 0);
    }
}

TEST_F(ZefiraModulo, OkDevolveOsResultadosNoRegistro) {
    S_DadosRedad d = RegistroEditor();
    d.CeTelhado90Lado2 = 99; // written for a two-slope shed
    roteiro_.ui.ResponderModal(plat::PassoDialogo([](QDialog& f) { return PreencherEConcluir(f); }));
    ASSERT_EQ(Lib().ZefiraEx(&d, 0), 1);
    EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
    // V0 40, S1 1 (flat), S2 of category I class A at z = 4 + 5 tan 10° (below 5: 5), S3 0.95 (group
    // 3, where the wizard starts).
    const double s2 = 1.10 * 1.00 * std::pow(0.5, 0.06);
    const double vk = 40 * 1.0 * s2 * 0.95;
    EXPECT_DOUBLE_EQ(d.VelocidadeV0, 40.0);
    EXPECT_DOUBLE_EQ(d.FatorS1, 1.0);
    EXPECT_NEAR(d.FatorS2, s2, 1e-12);
    EXPECT_DOUBLE_EQ(d.FatorS3, 0.95);
    EXPECT_NEAR(d.PressaoDinamica, vk * vk / 16 * 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(d.Cpi0, -0.3); // option 18: the governing one of (-0.3, 0) both ways
    EXPECT_DOUBLE_EQ(d.Cpi90, -0.3);
    EXPECT_EQ(d.OpcaoCpi, 18);
    EXPECT_EQ(d.OpcaoS1, 1);
    EXPECT_EQ(d.OpcaoRugosidade, 4);
    EXPECT_EQ(d.OpcaoClasse, 9);
    EXPECT_EQ(d.OpcaoS3, 14);
    EXPECT_DOUBLE_EQ(d.DimA, 30.0);
    EXPECT_DOUBLE_EQ(d.DimB, 10.0);
    EXPECT_DOUBLE_EQ(d.DimA1, 7.5);
    EXPECT_DOUBLE_EQ(d.DimB1, 5.0);
    EXPECT_DOUBLE_EQ(d.S2Z, 4.88);
    // h/b 0.4, a/b 3: the walls' second row of the first block.
    EXPECT_DOUBLE_EQ(d.CeParedeA0, -0.8);
    EXPECT_DOUBLE_EQ(d.CeParedeC0, 0.7);
    EXPECT_DOUBLE_EQ(d.CeParedeD0, -0.3);
    EXPECT_DOUBLE_EQ(d.CeParedeB90, -0.5);
    EXPECT_DOUBLE_EQ(d.CeParedeC90, -0.9);
    // Two slopes, theta 10 in the first block: EF -1.2, GH -0.4.
    EXPECT_DOUBLE_EQ(d.CeTelhado90, -1.2);
    EXPECT_DOUBLE_EQ(d.CeTelhado90Lado1, -1.2);
    EXPECT_DOUBLE_EQ(d.CeTelhado90Lado2, -0.4);
}

// A dominant opening of 4 m² typed in C2 and the windward option, through the export, on the
// shed 30 x 10 x 4, roof 10°: at 0° C2 faces the wind with no other opening (+0.80, the table's
// end of NBR 6123, 6.2.5 c); at 90° it lies parallel to the wind (Ce of C2D2, -0.50). The
// record gets each direction's value, not the larger one for both.
TEST_F(ZefiraModulo, AberturaDominanteDevolveOValorDeCadaDirecao) {
    S_DadosRedad d = RegistroEditor();
    roteiro_.ui.ResponderModal(plat::PassoDialogo([](QDialog& f) {
        Digitar(f, "txtDimA", "30");
        Digitar(f, "txtDimB", "10");
        Digitar(f, "txtDimH", "4");
        Digitar(f, "txtDimTeta", "10");
        Digitar(f, "txtDimP", "5");
        auto* grade = Filho<QTableWidget>(f, "grid");
        EXPECT_FALSE(grade->isHidden());
        grade->setCurrentCell(8, 1);
        grade->currentItem()->setText(QStringLiteral("4"));
        for (int i = 0; i < 12 && f.result() != plat::IDOK; ++i) {
            if (Pagina(f) == 1) Digitar(f, "txtV0", "40");
            if (Pagina(f) == 8) Clicar(f, "RadioButton19");
            Clicar(f, "butProximo");
        }
        return f.result();
    }));
    ASSERT_EQ(Lib().ZefiraEx(&d, 0), 1);
    EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
    EXPECT_EQ(d.OpcaoCpi, 19);
    EXPECT_DOUBLE_EQ(d.Cpi0, 0.8);
    EXPECT_DOUBLE_EQ(d.Cpi90, -0.5);
}

// Moves the pointer over the shown map and releases the left button there.
void ClicarNoMapa(QDialog& f, int x, int y) {
    auto* mapa = Filho<QLabel>(f, "imgMapa");
    QMouseEvent mover(QEvent::MouseMove, QPointF(x, y), mapa->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mapa, &mover);
    QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(x, y), mapa->mapToGlobal(QPointF(x, y)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mapa, &soltar);
}

TEST_F(ZefiraModulo, CliqueNoMapaDaLibraryDaV0EAReproducaoOReencontra) {
    S_DadosRedad d = RegistroEditor();
    d.DimH = 4;
    d.DimTetaH1 = 10;
    d.DimP = 5;
    std::string velocidade, rotulo;
    roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
        Digitar(f, "txtDimA", "30");
        Digitar(f, "txtDimB", "10");
        Clicar(f, "butProximo");
        EXPECT_EQ(Pagina(f), 1);
        ClicarNoMapa(f, 300, 300);
        velocidade = A(Filho<QLineEdit>(f, "txtV0")->text());
        rotulo = A(Filho<QLabel>(f, "L_Vel")->text());
        for (int i = 0; i < 12 && f.result() != plat::IDOK; ++i)
            Clicar(f, "butProximo");
        return f.result();
    }));
    ASSERT_EQ(Lib().ZefiraEx(&d, 0), 1);
    // The value map beside the library gives a speed of the map's range at that point.
    const int v0 = std::atoi(velocidade.c_str());
    EXPECT_GE(v0, 30);
    EXPECT_LE(v0, 50);
    EXPECT_EQ(rotulo, velocidade + " m/s");
    EXPECT_EQ(d.MapaCliqueX, 300);
    EXPECT_EQ(d.MapaCliqueY, 300);
    EXPECT_DOUBLE_EQ(d.VelocidadeV0, v0);
    roteiro_.ui.LimparMostrados();
    EXPECT_EQ(Lib().ZefiraEx(&d, 1), 1);
    EXPECT_TRUE(roteiro_.Mensagens().empty());
}

TEST_F(ZefiraModulo, ReproducaoSemJanela) {
    // A record as an OK run stored it; the replay walks its pages headless and ends with 1.
    S_DadosRedad d = RegistroEditor();
    roteiro_.ui.ResponderModal(plat::PassoDialogo([](QDialog& f) { return PreencherEConcluir(f); }));
    ASSERT_EQ(Lib().ZefiraEx(&d, 0), 1);
    roteiro_.ui.LimparMostrados();
    // Height, roof and spacing are the caller's: OK does not write them back.
    d.DimH = 4;
    d.DimTetaH1 = 10;
    d.DimP = 5;
    const S_DadosRedad guardado = d;
    EXPECT_EQ(Lib().ZefiraEx(&d, 1), 1);
    for (const auto& m : roteiro_.Mensagens())
        ADD_FAILURE() << plat::AnsiParaUtf8(m);
    EXPECT_EQ(std::memcmp(&d, &guardado, sizeof d), 0) << "the replay writes nothing back";

    // A negative height stops it on page S2: the wizard's message, then the replay's error.
    d.S2Z = -1;
    EXPECT_EQ(Lib().ZefiraEx1(&d, 1), 0);
    const auto mensagens = roteiro_.Mensagens();
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0], "A altura sobre o terreno precisa ser declarada");
    EXPECT_EQ(mensagens[1], "Não foi possível abrir a página S3");
    EXPECT_EQ(roteiro_.Titulos()[1], "Zefira - Erro");
}

// A stored record the wizard would refuse is refused by the replay too: the wizard's message,
// the replay's error, 0, and no report written.
TEST_F(ZefiraModulo, ReproducaoRecusaORegistroQueOAssistenteRecusaria) {
    S_DadosRedad base = RegistroEditor();
    roteiro_.ui.ResponderModal(plat::PassoDialogo([](QDialog& f) { return PreencherEConcluir(f); }));
    ASSERT_EQ(Lib().ZefiraEx(&base, 0), 1);
    base.TipoEdificacao = 0;
    base.DimH = 4;
    base.DimTetaH1 = 10;
    base.DimP = 5;
    base.OpcaoCpi = 25;
    base.Cpi1Usuario = 0.2;
    base.Cpi2Usuario = -0.5;
    const fs::path pasta = CriarPastaTemporaria("zefira_reproducao");
    const std::string relatorio = (pasta / "relatorio.rtf").string();
    std::strcpy(base.ArquivoRelatorio, relatorio.c_str());
    {
        S_DadosRedad d = base;
        roteiro_.ui.LimparMostrados();
        EXPECT_EQ(Lib().ZefiraEx(&d, 1), 1);
        EXPECT_TRUE(roteiro_.Mensagens().empty()) << roteiro_.Mensagens()[0];
        EXPECT_TRUE(fs::exists(relatorio)) << "the sound record writes its report";
        fs::remove(relatorio);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string naoNumero = "\" não pode ser atribuido a ";
    struct Caso {
        const char* nome;
        std::function<void(S_DadosRedad&)> muda;
        std::string mensagem, pagina;
    } casos[] = {
        {"NaN roof angle", [&](S_DadosRedad& d) { d.DimTetaH1 = nan; },
         "O valor \"NAN" + naoNumero + "DIMTETA pois não é um valor numérico válido.",
         "Não foi possível abrir a página V0"},
        {"NaN roof angle, one slope",
         [&](S_DadosRedad& d) {
             d.TipoEdificacao = 1;
             d.DimTetaH1 = nan;
         },
         "O valor \"NAN" + naoNumero + "DIMTETA pois não é um valor numérico válido.",
         "Não foi possível abrir a página V0"},
        {"NaN user Cpi", [&](S_DadosRedad& d) { d.Cpi1Usuario = nan; },
         "O valor \"NAN" + naoNumero + "CPI1 pois não é um valor numérico válido.",
         "Não foi possível abrir a página Relatório"},
        {"V0 -40", [](S_DadosRedad& d) { d.VelocidadeV0 = -40; },
         "A velocidade básica V0 precisa ser maior que zero", "Não foi possível abrir a página S1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        S_DadosRedad d = base;
        c.muda(d);
        roteiro_.ui.LimparMostrados();
        EXPECT_EQ(Lib().ZefiraEx(&d, 1), 0);
        EXPECT_EQ(roteiro_.Mensagens(), (std::vector<std::string>{c.mensagem, c.pagina}));
        EXPECT_FALSE(fs::exists(relatorio));
    }
    fs::remove_all(pasta);
}

} // namespace
