// The connection-design library: found through the registry and its program's version,
// the profile roles it accepts, and a computation through the stand-in checked against the
// closed-form resistances of a bolted and welded shear connection.
#include "LigacoesTeste.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "Arquivos.h"
#include "Ini.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

class CalculoTeste : public LigacoesTeste {
protected:
    void SetUp() override {
        LigacoesTeste::SetUp();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
    }
    // A library folder with the stand-in and a program of the given version ("" none).
    std::string PastaBiblioteca(const std::string& nome, const std::string& versao) {
        const std::string pasta = raiz + "/" + nome;
        fs::create_directories(pasta);
        fs::copy_file(std::string(QM_PASTA_QUELMARLIG) + "/BW_QuelmarLIG3D.so", pasta + "/BW_QuelmarLIG3D.so");
        std::ofstream(pasta + "/quelmarlig") << "";
        if (!versao.empty()) std::ofstream(pasta + "/quelmarlig.versao") << versao << "\n";
        return pasta;
    }
    // End forces of combination c (0-based) for every bar: 12 values per bar.
    void Esforcos(int c, const std::vector<std::array<float, 12>>& barras) {
        std::string bytes;
        const float doze = 12;
        bytes.append(reinterpret_cast<const char*>(&doze), 4);
        for (const auto& b : barras)
            bytes.append(reinterpret_cast<const char*>(b.data()), 48);
        ASSERT_TRUE(plat::GravarArquivoInteiro(WorkSpace() + "Analise.vsol" + std::to_string(c + 1), bytes));
    }
};

TEST_F(CalculoTeste, BibliotecaPelaVersaoDoPrograma) {
    struct Caso {
        const char* versao;
        bool carregada;
    };
    const std::string mensagemVersao =
        "Esta versão do BW_Quelmar3D é compatível com versões iguais ou superiores a 4.2 do BW_QuelmarLIG, "
        "\natualize o seu BW_QuelmarLIG através do menu 'Ajuda->Verificar Atualizações'.";
    int i = 0;
    for (const Caso c : {Caso{"4.1.9.9", false}, {"4.2.0.0", true}, {"4.10.0.0", true}, {"5.0.0.0", true},
                         {"", false}}) {
        SCOPED_TRACE(c.versao);
        ui.LimparMostrados();
        const std::string pasta = PastaBiblioteca("lig" + std::to_string(++i), c.versao);
        const std::size_t marca = Mensagens.Linhas.size();
        InstalarBiblioteca(pasta);
        EXPECT_EQ(v->Modelo->ModuloLigacoes.Carregada(), c.carregada);
        EXPECT_EQ(v->Modelo->pfCalcularLig != nullptr, c.carregada);
        EXPECT_EQ(Ligs().pfNomesPerfisDaLig != nullptr, c.carregada);
        // The folder the registry gives, ending with its separator, is written first.
        ASSERT_FALSE(Mensagens.Desde(marca).empty());
        EXPECT_EQ(Mensagens.Desde(marca)[0], pasta + "/");
        if (!c.carregada) {
            ASSERT_EQ(ui.Mostrados().size(), 1u);
            EXPECT_EQ(ui.Mostrados()[0].texto, mensagemVersao);
        } else {
            EXPECT_TRUE(ui.Mostrados().empty());
        }
    }

    // A path without any folder, and no registry key at all: no library, and the message
    // window says so.
    for (const char* caminho : std::initializer_list<const char*>{"quelmarlig.exe", nullptr}) {
        const std::size_t marca = Mensagens.Linhas.size();
        if (caminho) {
            std::ofstream(raiz + "/registro.ini") << "[Software\\Brenhal\\QuelmarLIG]\nPATH=" << caminho << "\n";
            plat::DefinirArquivoRegistro(raiz + "/registro.ini");
        } else {
            plat::DefinirArquivoRegistro(raiz + "/nenhum.ini");
        }
        v->Modelo->CarregarModuloLigacoes();
        EXPECT_FALSE(v->Modelo->ModuloLigacoes.Carregada());
        EXPECT_EQ(Mensagens.Desde(marca),
                  (std::vector<std::string>{caminho ? "" : "RegKey não encontrada",
                                            "Não foi possível carregar a integração com QuelmarLIG."}));
    }
}

TEST_F(CalculoTeste, PerfisPelosPapeisQueABibliotecaAceita) {
    InstalarBiblioteca();
    CLinha* viga = NovaBarra(0, 0, 300, 500, 0, 300, 4, "ILAM 76.2 8.45");
    CLinha* pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");
    CPonto* no = NoEm(0, 0, 300);
    NovaLigacao(6, 0, no, {viga, pilar});
    NovaLigacao(12, 0, no, {viga, pilar}); // the library names no profile for this type
    struct Caso {
        const char* perfil;
        bool seis, doze;
    };
    for (const Caso c : {Caso{"ILAM 76.2 8.45", true, true}, {"L 76 x 6.3", false, true}, {"SEMBRANCO", false, true}}) {
        SCOPED_TRACE(c.perfil);
        ui.LimparMostrados();
        std::strcpy(viga->Dimensionamento->Perfil, c.perfil);
        EXPECT_EQ(Ligs().VerificarPerfis(0), c.seis);
        EXPECT_EQ(Ligs().VerificarPerfis(1), c.doze);
        if (!c.seis) {
            ASSERT_EQ(ui.Mostrados().size(), 1u);
            EXPECT_EQ(ui.Mostrados()[0].texto, "Ligação 1: Perfil inválido para o tipo de ligação selecionada.");
        }
    }
}

TEST_F(CalculoTeste, CalculoPeloSubstitutoComAFormulaFechada) {
    InstalarBiblioteca();
    v->Modelo->AdicionarCombinacao("C1");
    v->Modelo->AdicionarCombinacao("C2");
    CLinha* viga = NovaBarra(0, 0, 300, 500, 0, 300);
    CLinha* pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");
    CLinha* errada = NovaBarra(0, 0, 300, 0, 400, 300, 4, "L 76 x 6.3");
    CPonto* no = NoEm(0, 0, 300);
    std::strcpy(v->Modelo->Obra, "Galpão");
    CLigacao* a = NovaLigacao(6, 0, no, {viga, pilar});
    CLigacao* b = NovaLigacao(6, 0, no, {errada, pilar});
    a->Registro.Dados.Add("obra=antiga");
    // Vz at the beam's start (the node): 5000 kgf in combination 1, 2000 kgf in combination 2.
    const std::array<float, 12> zeros{};
    std::array<float, 12> c1{}, c2{};
    c1[2] = 5000;
    c2[2] = -2000;
    Esforcos(0, {c1, zeros, zeros});
    Esforcos(1, {c2, zeros, zeros});
    for (CEntidade* e : Ligs())
        e->Selecionado = true;

    EXPECT_EQ(v->Modelo->CalcularLigacoes(2), 1);

    // Closed form (N, mm, MPa): bolts of 16 mm A325 in single shear, bearing on 8 mm, welds.
    const double fv = 0.4 * std::numbers::pi * 16 * 16 / 4 * 825 / 1.35 / 1000;
    const double fc = 2.4 * 16 * 8 * 400 / 1.35 / 1000;
    const double solda = 2 * 0.6 * 0.707 * 6 * 150 * 485 / 1.35 / 1000;
    const double rd = std::min(2 * std::min(fv, fc), solda);
    // The system's one converter gives the kilonewtons of a kilogram-force.
    const double kN = static_cast<double>(ConverterUnidadesCod(256, 255, 257, 255, 1.0L));
    EXPECT_EQ(a->Registro.Estado, 1);
    ASSERT_EQ(a->Registro.Hipoteses.size(), 2u);
    EXPECT_NEAR(a->Registro.Hipoteses[0].Razao, 5000 * kN / rd, 1e-4);
    EXPECT_NEAR(a->Registro.Hipoteses[1].Razao, 2000 * kN / rd, 1e-4);
    EXPECT_NEAR(v->Modelo->RazaoLigacao(0), 5000 * kN / rd, 1e-4);
    const plat::ListaTextos& d = a->Registro.Dados;
    EXPECT_EQ(d.Value("obra"), "Galpão");
    EXPECT_EQ(d.Value("trabalho"), "LIG1"); // the exchange file trims its values
    EXPECT_EQ(d.Value("UF"), "256");
    EXPECT_NEAR(std::stod(d.Value("Rd")), rd, 1e-3);
    EXPECT_EQ(d.Value("parafusos_n"), "2");
    EXPECT_EQ(d.Value("perfil_pilar"), "HP 250 x 62");
    EXPECT_NE(a->Registro.Hipoteses[0].Esforcos.Value("Razao"), "");
    EXPECT_EQ(a->Registro.Acos[1].Tipo, "A572-50");

    // The connection whose beam profile the library does not take stays out.
    EXPECT_EQ(b->Registro.Estado, -1);
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Ligação 2: Perfil inválido para o tipo de ligação selecionada.");
    plat::ArquivoIni troca(Troca());
    EXPECT_TRUE(troca.ExisteSecao("Lig_0"));
    EXPECT_FALSE(troca.ExisteSecao("Lig_1"));
}

// A library that loses the exchange file: the records keep what they held and the user is
// told.
std::int32_t PerderArquivo(S_ListaLigacoesBiblioteca* lista, std::int32_t, void*, std::int32_t*) {
    plat::ApagarArquivo(plat::PastaConfiguracao() + BibliotecaLigacoes::ArquivoTroca);
    for (std::int32_t i = 0; i < lista->Quantidade; ++i)
        lista->Itens[i].Estado = 1;
    return 0;
}

TEST_F(CalculoTeste, ArquivoPerdidoDepoisDoCalculoNaoMudaNada) {
    InstalarBiblioteca();
    v->Modelo->pfCalcularLig = &PerderArquivo;
    CLinha* viga = NovaBarra(0, 0, 300, 500, 0, 300);
    CLinha* pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");
    CLigacao* a = NovaLigacao(6, 0, NoEm(0, 0, 300), {viga, pilar});
    a->Selecionado = true;
    v->Modelo->CalcularLigacoes(2);
    EXPECT_EQ(a->Registro.Estado, -1);
    EXPECT_EQ(a->Registro.Dados.Value("perfil_viga"), "W 310 x 32.7");
    EXPECT_EQ(a->Registro.Acos.size(), 3u);
    EXPECT_EQ(Mensagens.Linhas.back(), "Não foi possível ler o arquivo " + Troca() +
                                           " após o cálculo das ligações. Os dados das ligações não foram alterados.");
}

TEST_F(CalculoTeste, RazaoDaLigacao) {
    CLinha* viga = NovaBarra(0, 0, 300, 500, 0, 300);
    CLigacao* l = NovaLigacao(51, 0, NoEm(0, 0, 300), {viga});
    struct Caso {
        std::vector<float> razoes;
        float esperada;
    };
    for (const Caso& c : {Caso{{0.8f, 1.1f, 0.3f}, 1.1f}, {{0.8f, -1.0f}, -1.0f}, {{}, 0.0f},
                          {{0.5f, std::numeric_limits<float>::quiet_NaN()}, -1.0f}}) {
        l->Registro.Hipoteses.clear();
        for (float r : c.razoes)
            l->Registro.Hipoteses.push_back({{}, r});
        EXPECT_EQ(v->Modelo->RazaoLigacao(0), c.esperada);
    }
    EXPECT_EQ(v->Modelo->RazaoLigacao(5), -1.0f);
}

} // namespace
