// The connection-design library: found through the registry and its program's version,
// the profile roles it accepts, and a computation through the stand-in checked against
// resistances of a bolted and welded shear connection worked by hand from the steel code.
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
    // The results the design reads: a folder of its own, not the view's, so that only the
    // folder handed to the calculation can be the one read.
    std::string Resultados() const { return raiz + "/resultados/Analise"; }
    int Calcular() { return v->Modelo->CalcularLigacoes(2, Resultados()); }
    // End forces of combination c (0-based) for every bar: 12 values per bar.
    void Esforcos(int c, const std::vector<std::array<float, 12>>& barras) {
        std::string bytes;
        const float doze = 12;
        bytes.append(reinterpret_cast<const char*>(&doze), 4);
        for (const auto& b : barras)
            bytes.append(reinterpret_cast<const char*>(b.data()), 48);
        fs::create_directories(raiz + "/resultados");
        ASSERT_TRUE(plat::GravarArquivoInteiro(Resultados() + ".vsol" + std::to_string(c + 1), bytes));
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

// Forces in kN for the hand values below; the unit is the model's.
class UnidadeKN {
public:
    UnidadeKN() : anterior_(UnidadeForcaAtual) { UnidadeForcaAtual = 257; }
    ~UnidadeKN() { UnidadeForcaAtual = anterior_; }

private:
    std::int16_t anterior_;
};

TEST_F(CalculoTeste, CalculoPeloSubstitutoComValoresDaNorma) {
    InstalarBiblioteca();
    const UnidadeKN kN;
    v->Modelo->AdicionarCombinacao("C1");
    v->Modelo->AdicionarCombinacao("C2");
    CLinha* viga = NovaBarra(0, 0, 300, 500, 0, 300);
    CLinha* pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");
    CLinha* errada = NovaBarra(0, 0, 300, 0, 400, 300, 4, "L 76 x 6.3");
    CPonto* no = NoEm(0, 0, 300);
    std::strcpy(v->Modelo->Obra, "Galpão");
    CLigacao* a = NovaLigacao(6, 0, no, {viga, pilar});
    CLigacao* b = NovaLigacao(6, 0, no, {errada, pilar});
    for (CEntidade* e : Ligs())
        e->Selecionado = true;

    // Values worked by hand from NBR 8800:2008 (kN; bolts A325 d 16, fub 825 MPa; plate
    // fy 250, fu 400 MPa; standard holes 17.5 mm; welds E70, fw 485 MPa):
    //   one bolt in shear 6.3.3.2: 0.4 x 201.06 x 825 / 1.35 = 49.15
    //   bearing 6.3.3.3 on t 8: 1.2 lf x 8 x 400 / 1.35 <= 2.4 x 16 x 8 x 400 / 1.35 = 91.02;
    //     at the minimum edge distance 22 (Table 14): lf = 22 - 8.75 = 13.25 -> 37.69;
    //     between holes 48 apart: lf = 30.5 -> 86.76; at 40 from an edge: lf = 31.25 -> 88.89
    //   welds 6.2.5 (Table 8), two of leg a and length L: weld metal 2 x 0.6 x 0.707 a L x 485 / 1.35,
    //     base metal 2 x 0.6 x a L x 250 / 1.10: a 6, L 150: 274.33 and 245.45; a 4, L 80: 97.54 and 87.27
    struct Hipotese {
        float n, v;   // NSd1, VSd1 at the beam's end
        double rd;    // resistance to their resultant
        double razao; // resultant / rd
    };
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> dados;
        double rdCortante; // the data line "Rd": under shear alone
        Hipotese h[2];
    };
    const Caso casos[] = {
        // End bolt torn out (37.69) beside one in shear (49.15): 86.84, not 2 x 49.15 = 98.30.
        {"rasgamento na borda minima", {}, 86.84, {{0, 30, 86.84, 30 / 86.84}, {0, -60, 86.84, 60 / 86.84}}},
        // Far from the edges the bolts' shear governs: the resultant of N 60 and V 30 (67.08)
        // over 98.30 gives 0.682, V alone 0.305.
        {"resultante",
         {{"parafuso_e", "40"}},
         98.30,
         {{60, 30, 98.30, 67.082 / 98.30}, {0, 30, 98.30, 30 / 98.30}}},
        // With an axial force both bolts also bear towards the side edge 22 away: 2 x 37.69.
        {"resultante na borda minima",
         {},
         86.84,
         {{-60, 30, 75.38, 67.082 / 75.38}, {0, 30, 86.84, 30 / 86.84}}},
        // Four bolts (37.69 + 3 x 49.15 = 185.13) and short welds: the base metal governs.
        {"metal base",
         {{"parafusos_n", "4"}, {"solda_a", "4"}, {"solda_l", "80"}},
         87.27,
         {{0, 60, 87.27, 60 / 87.27}, {45, 45, 87.27, 63.640 / 87.27}}},
        // A 4 mm plate: the end bolt reaches the limit 2.4 d t fu / 1.35 = 45.51 (1.2 lf t fu gives
        // 58.67 at lf 41.25), the second 1.2 x 30.5 x 4 x 400 / 1.35 = 43.38, both below the shear.
        {"limite de 2,4 d t fu",
         {{"chapa_t", "4"}, {"parafuso_e", "50"}, {"solda_a", "4"}},
         88.89,
         {{0, 40, 88.89, 40 / 88.89}, {0, 0, 88.89, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        a->Registro.Dados.Clear();
        for (const auto& [chave, valor] : c.dados)
            a->Registro.Dados.Add(std::string(chave) + "=" + valor);
        // The beam's start is the node: N at 0, Vz at 2.
        std::array<float, 12> f1{}, f2{};
        f1[0] = c.h[0].n;
        f1[2] = c.h[0].v;
        f2[0] = c.h[1].n;
        f2[2] = c.h[1].v;
        const std::array<float, 12> zeros{};
        Esforcos(0, {f1, zeros, zeros});
        Esforcos(1, {f2, zeros, zeros});
        ui.LimparMostrados();

        EXPECT_EQ(Calcular(), 1);

        EXPECT_EQ(a->Registro.Estado, 1);
        ASSERT_FALSE(a->Registro.Dados.Value("Rd").empty());
        EXPECT_NEAR(std::stod(a->Registro.Dados.Value("Rd")), c.rdCortante, 0.01);
        ASSERT_EQ(a->Registro.Hipoteses.size(), 2u);
        for (int h = 0; h < 2; ++h) {
            const EST_hipotese& hip = a->Registro.Hipoteses[static_cast<std::size_t>(h)];
            EXPECT_NEAR(hip.Razao, c.h[h].razao, 2e-4) << h;
            const std::string rd = hip.Esforcos.Value("Rd");
            ASSERT_FALSE(rd.empty()) << h;
            EXPECT_NEAR(std::stod(rd), c.h[h].rd, 0.01) << h;
        }
        EXPECT_NEAR(v->Modelo->RazaoLigacao(0), std::max(c.h[0].razao, c.h[1].razao), 2e-4);
        // A second run replaces the library's force lines rather than adding to them.
        std::size_t rd = 0;
        for (const std::string& linha : Linhas(a->Registro.Hipoteses[0].Esforcos))
            rd += linha.rfind("Rd=", 0) == 0;
        EXPECT_EQ(rd, 1u);

        // The connection whose beam profile the library does not take stays out.
        EXPECT_EQ(b->Registro.Estado, -1);
        ASSERT_EQ(ui.Mostrados().size(), 1u);
        EXPECT_EQ(ui.Mostrados()[0].texto, "Ligação 2: Perfil inválido para o tipo de ligação selecionada.");
    }
    plat::ArquivoIni troca(Troca());
    EXPECT_TRUE(troca.ExisteSecao("Lig_0"));
    EXPECT_FALSE(troca.ExisteSecao("Lig_1"));
    const plat::ListaTextos& d = a->Registro.Dados;
    EXPECT_EQ(d.Value("obra"), "Galpão");
    EXPECT_EQ(d.Value("trabalho"), "LIG1"); // the exchange file trims its values
    EXPECT_EQ(d.Value("UF"), "257");
    EXPECT_EQ(d.Value("parafusos_n"), "2"); // the library's defaults come back as data lines
    EXPECT_EQ(d.Value("parafuso_e"), "50");
    EXPECT_EQ(d.Value("perfil_pilar"), "HP 250 x 62");
    EXPECT_EQ(a->Registro.Acos[1].Tipo, "A572-50");

    // Data the code does not allow: the connection is not verified, its data stay as typed and
    // the user is told why.
    struct Recusa {
        const char* chave;
        const char* valor;
        const char* mensagem;
    };
    for (const Recusa& r : {
             Recusa{"parafuso_e", "15",
                    "A distância do furo à borda (15 mm) é menor que a mínima de 22 mm "
                    "para parafusos de 16 mm."},
             {"parafusos_s", "40", "O espaçamento entre parafusos (40 mm) é menor que 2.7 d (43.2 mm)."},
             {"parafuso_d", "16,0", "O valor \"16,0\" de parafuso_d não é um número positivo."},
             {"chapa_t", "-8", "O valor \"-8\" de chapa_t não é um número positivo."},
             {"parafusos_n", "2.5", "O número de parafusos (2.5) deve ser um inteiro de 1 a 100."},
             {"chapa_fy", "450", "O fy da chapa (450 MPa) é maior que o fu (400 MPa)."},
         }) {
        SCOPED_TRACE(r.chave);
        a->Registro.Dados.Clear();
        a->Registro.Dados.Add(std::string(r.chave) + "=" + r.valor);
        ui.LimparMostrados();
        Calcular();
        for (const EST_hipotese& hip : a->Registro.Hipoteses)
            EXPECT_EQ(hip.Razao, -1.0f);
        EXPECT_EQ(v->Modelo->RazaoLigacao(0), -1.0f);
        EXPECT_EQ(a->Registro.Dados.Value(r.chave), r.valor);
        std::vector<std::string> textos;
        for (const auto& m : ui.Mostrados())
            textos.push_back(m.texto);
        EXPECT_EQ(textos,
                  (std::vector<std::string>{"Ligação 2: Perfil inválido para o tipo de ligação selecionada.",
                                            "QuelmarLIG - LIG1: " + std::string(r.mensagem)}));
    }
}

// A library that loses the exchange file: the records keep what they held and the user is
// told.
std::int32_t PerderArquivo(S_ListaLigacoesBiblioteca* lista, std::int32_t, void*, std::int32_t*) {
    plat::ApagarArquivo(plat::PastaTrabalho() + BibliotecaLigacoes::ArquivoTroca);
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
    Calcular();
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
