// "V3D": the viewer exchange file of a small model, read back by the viewer stand-in that the
// command starts, and compared item by item with the model; the failures it reports.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ArquivoPrismel.h"
#include "Arquivos.h"
#include "HarnessComandos.h"
#include "Numeros.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

class PrismelTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        programa = raiz + "/programa/";
        fs::create_directories(programa);
        // A copy, because FalhasSaoRelatadasPeloNome deletes the program to provoke the missing
        // viewer message; the one in the build folder must survive for the other tests.
        fs::copy_file(fs::path(QM_BIN_DIR) / "render", programa + "render");
        plat::DefinirPastaPrograma(programa);
        registro = raiz + "/registro.txt";
        // Set before a command runs, since the started program inherits the environment as it is
        // at that moment.
        setenv("QM_REGISTRO_STANDINS", registro.c_str(), 1);
    }
    void TearDown() override {
        // The environment and the program folder belong to the whole process, so both are reset to
        // keep later tests away from this folder.
        unsetenv("QM_REGISTRO_STANDINS");
        plat::DefinirPastaPrograma("");
        HarnessComandos::TearDown();
    }
    // The library is asked for under its .dll name, while the test folder holds bwPerfis.so.
    bool CarregarPerfis() { return v->Modelo->ModuloPerfis.Carregar("bwPerfis.dll", QM_PASTA_PERFIS_TESTE); }
    // What the viewer reported once it has finished (it is not waited for by the command).
    std::string Relatorio() {
        std::string texto;
        // Polls for up to 200 x 50 ms, about 10 seconds. "Diagramas:" starts the last line of the
        // report, so finding it means the earlier lines are already there. On a timeout the text
        // read so far is returned, and the caller's comparison shows how far the viewer got.
        for (int i = 0; i < 200; ++i) {
            if (plat::LerArquivoInteiro(registro, texto) && texto.find("Diagramas:") != std::string::npos)
                return texto;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return texto;
    }
    static void Perfil(CLinha& b, const char* nome) {
        std::snprintf(b.Dimensionamento->Perfil, sizeof b.Dimensionamento->Perfil, "%s", nome);
    }

    std::string programa, registro;
};

TEST_F(PrismelTeste, OVisualizadorLeOQueOModeloTem) {
    ASSERT_TRUE(CarregarPerfis());
    CListaLayer& layers = Geo().Layers;
    ASSERT_EQ(layers.Count(), 1);
    layers.Layer(0)->Cor = 0x0000FF;
    // A name of 60 characters, longer than the file keeps: the report below shows it cut within
    // the run of N, with the colour and visibility that follow still correct.
    CLayer* longo = layers.Adicionar(std::string(12, 'L') + std::string(12, 'M') + std::string(36, 'N'));
    longo->Cor = 0x00FF00;
    longo->Visivel = false;

    CLinha& b0 = *Geo().Barras.Barra(Barra(0, 0, 0, 300, 0, 0, 4));
    b0.Layer = layers.Layer(0);
    // The report shows these sizes divided by ten: 100 50 8 5 2 becomes (10, 5, 0.8, 0.5, 0.2),
    // and the extra measures 100 and 25 become 10 and 2.5.
    Perfil(b0, "TESTE 100 50 8 5 2");
    b0.Dimensionamento->GiroPerfil = 1;
    b0.Dimensionamento->MedidaExtra1 = 100;
    b0.Dimensionamento->MedidaExtra2 = 25;
    CLinha& b1 = *Geo().Barras.Barra(Barra(300, 0, 0, 300, 0, 300, 3));
    b1.Layer = longo;
    // Four numbers instead of five: the fifth section value must come out as 0.
    Perfil(b1, "TESTE 200 100 10 6");
    // Ties the bar to the ratio query below, which answers 0.75 for id 3 and -1 for others. Bar 0
    // is not designed, so it reports ratio -1 and its layer's colour.
    b1.IdVigaMista = 3;
    // The composite beam's ratio governs bar 1, which member design counts as designed.
    v->ConsultasDesenho.BarraDimensionada = [&](const CLinha& b) { return &b == &b1; };
    v->ConsultasDesenho.RazaoVigaMista = [](std::int32_t id) { return id == 3 ? 0.75f : -1.0f; };

    std::snprintf(v->Modelo->Cliente, sizeof v->Modelo->Cliente, "Construtora Ação");
    v->Modelo->NomeArquivo = "/obras/galpão.bw3";
    // Seven different values, so that two colours written in the wrong order would show in the
    // "Cores:" line.
    v->clDim0 = 0x000001;
    v->clDim20 = 0x000002;
    v->clDim40 = 0x000003;
    v->clDim60 = 0x000004;
    v->clDim80 = 0x000005;
    v->clDim100 = 0x000006;
    v->clDim101 = 0x000007;
    v->clDiagN = 0xAA0000;
    v->clDiagP = 0x00BB00;

    Executar({"v3d"});
    EXPECT_EQ(Resultados.back().second, 1);
    const std::string arquivo = trabalho + "/" + ArquivoPrismel::Nome;
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(fs::file_size(arquivo), ArquivoPrismel::TamanhoArquivo(2, 2));

    // Ratio 0.75 is 75 percent; the expected colour comes from the view's own scale, so it follows
    // the colours set above.
    const std::string cor75 = plat::FormatarC("%06X", static_cast<unsigned>(v->CorPorPercentual(75)));
    const std::string esperado =
        "Prismel: " + arquivo + "\n" +
        "Banner: |Quelmar3D|Estruturas metálicas espaciais|Prismel|\n"
        "Unidades: forca 256, comprimento 1\n"
        "Barras: 2\n"
        "Barra 0: tipo 4, giro 1, layer 0, de (0, 0, 0) a (300, 0, 0), seção (10, 5, 0.8, 0.5, 0.2), "
        "perfil \"TESTE 100 50 8 5 2\", medidas (10, 2.5), razão -1, cor 0000FF\n"
        "Barra 1: tipo 3, giro 0, layer 1, de (300, 0, 0) a (300, 0, 300), seção (20, 10, 1, 0.6, 0), "
        "perfil \"TESTE 200 100 10 6\", medidas (0, 0), razão 0.75, cor " +
        cor75 +
        "\n"
        "Layers: 2\n"
        "Layer 0: \"0\", cor 0000FF, visível 1\n"
        "Layer 1: \"LLLLLLLLLLLLMMMMMMMMMMMMNNNNNNNNNNNNNNNNNNNNNNNN\", cor 00FF00, visível 0\n"
        "Cliente: \"Construtora Ação\"\n"
        "Obra: \"\"\n"
        "Trabalho: \"\"\n"
        "Responsável: \"\"\n"
        "Arquivo: \"/obras/galpão.bw3\"\n"
        "Cores: 000001 000002 000003 000004 000005 000006 000007\n"
        "Diagramas: N AA0000, P 00BB00\n";
    EXPECT_EQ(Relatorio(), esperado);
}

TEST_F(PrismelTeste, ModeloVazioEmMetros) {
    ASSERT_TRUE(CarregarPerfis());
    // The length unit is a global, put back as soon as the command has run so that other tests
    // keep theirs.
    const std::int16_t unidade = UnidadeComprimentoAtual;
    UnidadeComprimentoAtual = UNID_M;
    Executar({"V3D"});
    UnidadeComprimentoAtual = unidade;
    // Even without bars the file is written in full, with the one layer a new model has.
    EXPECT_EQ(fs::file_size(trabalho + "/" + ArquivoPrismel::Nome), 693u);
    const std::string r = Relatorio();
    EXPECT_NE(r.find("Unidades: forca 256, comprimento 0\nBarras: 0\nLayers: 1\n"), std::string::npos) << r;
}

TEST_F(PrismelTeste, FalhasSaoRelatadasPeloNome) {
    Barra(0, 0, 0, 300, 0, 0);
    // Without the profiles library: no file, no viewer.
    v->Modelo->ModuloPerfis.Liberar();
    Executar({"V3D"});
    EXPECT_TRUE(Mensagens.Contem("Erro ao chamar 'pfBwExplodePerfil'!"));
    EXPECT_FALSE(fs::exists(trabalho + "/" + ArquivoPrismel::Nome));

    // Without the viewer: the file is there and the missing program is named.
    ASSERT_TRUE(CarregarPerfis());
    // The model file is written before the viewer is started, so it remains when the start fails,
    // and the view must still return to idle.
    fs::remove(programa + "render");
    Executar({"V3D"});
    EXPECT_TRUE(fs::exists(trabalho + "/" + ArquivoPrismel::Nome));
    EXPECT_TRUE(Mensagens.Contem("Programa não encontrado: " + programa + "render"));
    EXPECT_TRUE(v->Ocioso());
}

TEST(RenderStandin, ArquivoDanificadoERecusado) {
    const fs::path pasta = CriarPastaTemporaria("qm-render");
    const std::string arquivo = (pasta / "p.dat").string();
    // (content, why it is refused)
    const struct {
        // The 8-byte beginnings carry an explicit length because they contain zero bytes, which
        // would end a plain C string. The last two cases start with FF FF FF FF and so get past
        // the header check; a count of four FF bytes reads as -1.
        std::string dados;
        const char* motivo;
    } casos[] = {
        {"", "cabeçalho inválido"},
        {std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8), "cabeçalho inválido"},
        {std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8) + std::string(80 + 8, '\0') + "\x05\x00\x00\x00", "arquivo truncado"},
        {std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8) + std::string(80 + 8, '\0') + "\xFF\xFF\xFF\xFF", "número de barras inválido"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.dados));
        const std::string registro = (pasta / "r.txt").string();
        // Without this, the reason left by the previous case could satisfy the search below.
        fs::remove(registro);
        setenv("QM_REGISTRO_STANDINS", registro.c_str(), 1);
        // Started directly, not through the command. The report is read right afterwards without
        // polling, so the program must have finished when this returns.
        EXPECT_EQ(plat::IniciarPrograma((fs::path(QM_BIN_DIR) / "render").string(), {arquivo}, true), 1);
        unsetenv("QM_REGISTRO_STANDINS");
        std::string texto;
        plat::LerArquivoInteiro(registro, texto);
        EXPECT_NE(texto.find(c.motivo), std::string::npos) << texto;
    }
    fs::remove_all(pasta);
}

} // namespace

// The model binds the profiles library from "Perfis" in the program folder: the viewer file
// then gets its section dimensions. A damaged library file is reported; a missing one is not.
TEST_F(PrismelTeste, BibliotecaDePerfisDaPastaDoPrograma) {
    Barra(0, 0, 0, 300, 0, 0, 4);
    const auto mostrou = [this](const std::string& texto) {
        for (const auto& m : ui.Mostrados())
            if (m.texto == texto) return true;
        return false;
    };
    const std::string arquivo = programa + "Perfis/bwPerfis.so";
    fs::create_directories(programa + "Perfis");
    // The file exists but is plain text, so loading it fails, unlike the missing file at the end
    // of the test.
    ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, "not a library"));
    v->Modelo->CarregarBibliotecaPerfis();
    EXPECT_FALSE(v->Modelo->ModuloPerfis.Carregada());
    EXPECT_TRUE(mostrou("Não foi possível carregar o módulo:" + arquivo));

    fs::remove(arquivo);
    fs::copy_file(fs::path(QM_PASTA_PERFIS_TESTE) / "bwPerfis.so", arquivo);
    // Same path as the failed attempt: an earlier failure must not stop a later load.
    v->Modelo->CarregarBibliotecaPerfis();
    ASSERT_TRUE(v->Modelo->ModuloPerfis.Carregada());
    Executar({"V3D"});
    EXPECT_FALSE(Mensagens.Contem("Erro ao chamar 'pfBwExplodePerfil'!"));
    EXPECT_TRUE(fs::exists(trabalho + "/" + ArquivoPrismel::Nome));

    // Drops the message from the damaged file, so the final check sees just what the next call
    // shows.
    ui.LimparMostrados();
    fs::remove(arquivo);
    // The library was loaded until now; calling again with its file gone must unload it, and do so
    // silently.
    v->Modelo->CarregarBibliotecaPerfis();
    EXPECT_FALSE(v->Modelo->ModuloPerfis.Carregada());
    EXPECT_TRUE(ui.Mostrados().empty());
}
