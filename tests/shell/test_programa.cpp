// The real program: the command line, batch runs with their exit codes, the single instance,
// and a real window under Xvfb with the sample drawn.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "GrelhaDupla.h"
#include "Ini.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "WinMain.h"

namespace {

namespace fs = std::filesystem;

const std::string Programa = std::string(QM_BIN_DIR) + "/quelmar3d";
const std::string Exemplos = QM_EXAMPLES_DIR;

// The program writes UTF-8 to a terminal; the texts here are Windows-1252.
bool Contem(const std::string& saida, const std::string& texto) {
    return saida.find(plat::AnsiParaUtf8(texto)) != std::string::npos;
}

TEST(LinhaComando, ArquivoLinhaComandoJoinsTheProjectPath) {
    const fs::path raiz = CriarPastaTemporaria("qm-linha");
    fs::create_directories(raiz / "Meus projetos");
    const std::string projeto = (raiz / "Meus projetos" / "obra.bw3").string();
    ASSERT_TRUE(plat::GravarArquivoInteiro(projeto, "x"));
    const std::string inicio = (raiz / "Meus").string();
    const std::string maiusculo = (raiz / "OBRA.BW3").string();
    ASSERT_TRUE(plat::GravarArquivoInteiro(maiusculo, "x"));
    struct Caso {
        std::vector<std::string> Argumentos;
        std::string Texto;   // joined
        std::string Arquivo; // when it exists
    };
    const std::vector<std::string> onze(11, "x");
    std::vector<std::string> dozeComProjeto(11, "x");
    dozeComProjeto.push_back(projeto);
    const std::vector<Caso> casos = {
        {{}, "", ""},
        {{projeto}, projeto, projeto},
        // A path split at its blank is whole again.
        {{inicio, "projetos/obra.bw3"}, projeto, projeto},
        // Two blanks in a row in the real path become one: another file.
        {{inicio, "", "projetos/obra.bw3"}, inicio + "  projetos/obra.bw3", ""},
        // The extension is compared without regard to case.
        {{maiusculo}, maiusculo, maiusculo},
        {{(raiz / "OUTRA.BW3").string()}, (raiz / "OUTRA.BW3").string(), ""},
        {{"nao/existe.bw3"}, "nao/existe.bw3", ""},
        // At most 11 arguments are looked at.
        {dozeComProjeto, "", ""},
        {onze, "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoLinhaComando(c.Argumentos), c.Texto);
        EXPECT_EQ(ArquivoLinhaComando(c.Argumentos), c.Arquivo);
    }
    fs::remove_all(raiz);
}

TEST(LinhaComando, BatchOptionsAreTakenOutBeforeTheProjectIsRead) {
    const OpcoesPrograma o = LerOpcoesPrograma({"--lote", "obra.bw3", "--macro", "a.mcr"});
    EXPECT_TRUE(o.Lote);
    EXPECT_EQ(o.Macro, "a.mcr");
    EXPECT_EQ(o.Argumentos, std::vector<std::string>{"obra.bw3"});
    EXPECT_FALSE(LerOpcoesPrograma({"--macro"}).Erro.empty());
}

// ---------------------------------------------------------------------------------------------
// The program run by a test: its own work and settings folders.

// How many times the text appears in the program's output.
int Vezes(const std::string& saida, const std::string& texto) {
    const std::string procurado = plat::AnsiParaUtf8(texto);
    int n = 0;
    for (std::size_t p = saida.find(procurado); p != std::string::npos; p = saida.find(procurado, p + 1))
        ++n;
    return n;
}

struct Resultado {
    int Codigo = -1;
    std::string Saida;
    std::string Erros;
};

class ProgramaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        raiz = CriarPastaTemporaria("qm-programa").string();
        execucao = raiz + "/run";
        fs::create_directory(execucao);
        fs::permissions(execucao, fs::perms::owner_all, fs::perm_options::replace);
        projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(raiz, ec);
    }

    QProcessEnvironment Ambiente() const {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert("XDG_RUNTIME_DIR", QString::fromStdString(execucao));
        amb.insert("XDG_CONFIG_HOME", QString::fromStdString(raiz + "/config"));
        amb.remove("QT_QPA_PLATFORM");
        for (const auto& [nome, valor] : ambienteExtra)
            amb.insert(QString::fromStdString(nome), QString::fromStdString(valor));
        return amb;
    }

    Resultado Rodar(const std::vector<std::string>& argumentos, const std::string& pasta = {}) {
        QProcess p;
        p.setProcessEnvironment(Ambiente());
        p.setWorkingDirectory(QString::fromStdString(pasta.empty() ? raiz : pasta));
        if (limiteArquivos > 0)
            p.setChildProcessModifier([limite = limiteArquivos] {
                const rlimit l{limite, limite};
                setrlimit(RLIMIT_FSIZE, &l);
            });
        QStringList args;
        for (const std::string& a : argumentos)
            args << QString::fromStdString(a);
        p.start(QString::fromStdString(programa), args);
        Resultado r;
        if (!p.waitForFinished(prazoMs)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return r;
        }
        r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.Saida = p.readAllStandardOutput().toStdString();
        r.Erros = p.readAllStandardError().toStdString();
        return r;
    }

    std::string Macro(const std::string& nome, const std::string& texto) {
        const std::string caminho = raiz + "/" + nome;
        EXPECT_TRUE(plat::GravarArquivoInteiro(caminho, texto));
        return caminho;
    }

    // "ANAL" run in batch on the project: the exit code, each text on standard error or in the
    // summary, and no "Análise: concluída" when the run fails.
    void AnalisarEmLote(const std::string& arquivo, int codigo, const std::vector<const char*>& mensagens) {
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, codigo) << r.Saida << r.Erros;
        for (const char* t : mensagens)
            EXPECT_TRUE(Contem(r.Saida + r.Erros, t)) << t << "\n" << r.Saida << r.Erros;
        if (codigo) {
            EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
        }
    }

    std::string raiz, execucao, projeto;
    std::string programa = Programa;
    std::map<std::string, std::string> ambienteExtra;
    rlim_t limiteArquivos = 0; // a full disk: no file of the run grows past this
    int prazoMs = 120000;      // a run still going then never ends
};

TEST_F(ProgramaTeste, BatchRunOpensRunsTheMacroSavesAndEndsWithItsExitCode) {
    const std::string copia = raiz + "/copia.bw3";
    const std::string bom = Macro("bom.mcr", "ZEN\r\nsaveas\r\n" + copia + "\r\n");
    const Resultado r = Rodar({"--lote", projeto, "--macro", bom});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(copia));
    EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia)) << r.Saida;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
    EXPECT_TRUE(Contem(r.Saida, "Estados de ações: 2, cargas: 4, combinações: 2")) << r.Saida;

    // The copy reads back the same in a second run.
    const Resultado r2 = Rodar({"--lote", copia});
    EXPECT_EQ(r2.Codigo, 0) << r2.Erros;
    EXPECT_TRUE(Contem(r2.Saida, "Nós: 5, barras: 4, apoios: 5")) << r2.Saida;

    // A relative name is made whole: the model, and with it the recent list, name this file.
    const Resultado relativo = Rodar({"--lote", "portico.bw3"}, raiz);
    EXPECT_EQ(relativo.Codigo, 0) << relativo.Erros;
    EXPECT_TRUE(Contem(relativo.Saida, "Projeto: " + projeto + "\n")) << relativo.Saida;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(raiz + "/config", ec))
        if (e.path().extension() == ".mru") {
            std::string recentes;
            ASSERT_TRUE(plat::LerArquivoInteiro(e.path().string(), recentes));
            EXPECT_EQ(recentes.substr(0, recentes.find('\r')), projeto);
        }

    // An upper-case extension names the project as well.
    const std::string maiusculo = raiz + "/OBRA.BW3";
    ASSERT_TRUE(plat::CopiarArquivo(projeto, maiusculo));
    const Resultado r3 = Rodar({"--lote", maiusculo});
    EXPECT_EQ(r3.Codigo, 0) << r3.Erros;
    EXPECT_TRUE(Contem(r3.Saida, "Nós: 5, barras: 4, apoios: 5")) << r3.Saida;
}

// Names reach the disk as they were given or not at all: a UTF-8 macro's accents, a path past
// 255 characters; a letter Windows-1252 lacks is refused and never lands on "??.bw3".
// The program binds the connection page at start-up: with the design library found beside
// it, a "LIG_" command of the macro is taken on any page.
TEST_F(ProgramaTeste, ComandoDeLigacaoTomadoPeloProgramaLigado) {
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("lig.mcr", "LIG_COPIAR_PROP\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "LIG_COPIAR_PROP")) << r.Erros;
}

TEST_F(ProgramaTeste, FileNamesAreKeptWholeOrRefused) {
    const std::string acentos =
        Macro("acentos.mcr", plat::AnsiParaUtf8("saveas\r\n" + raiz + "/cópia.bw3\r\n"));
    Resultado r = Rodar({"--lote", projeto, "--macro", acentos});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(raiz + "/cópia.bw3"));
    EXPECT_FALSE(plat::ArquivoExiste(raiz + "/c\xC3\xB3pia.bw3"));

    const std::string pasta = raiz + "/" + std::string(200, 'd');
    fs::create_directories(pasta);
    const std::string longo = pasta + "/" + std::string(80, 'p') + ".bw3";
    ASSERT_GT(longo.size(), 255u);
    r = Rodar({"--lote", projeto, "--macro", Macro("longo.mcr", "saveas\r\n" + longo + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(longo));

    const std::string outro = raiz + "/??.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(outro, "outro projeto"));
    const std::string grego = raiz + "/\xCE\xB1\xCE\xB2.bw3"; // UTF-8 bytes, as the system gives them
    r = Rodar({"--lote", projeto, "--macro", Macro("grego.mcr", "saveas\r\n" + grego + "\r\n")});
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_TRUE(Contem(r.Erros, "A linha 2 do macro contém caracteres que o programa não pode usar"))
        << r.Erros;
    r = Rodar({"--lote", grego});
    EXPECT_EQ(r.Codigo, 1);
    // The refusal names the file as it was given: "??.bw3" there is another project.
    const std::string recusa =
        plat::AnsiParaUtf8("O nome contém caracteres que o programa não pode usar em nomes de arquivo: ") +
        grego;
    EXPECT_NE(r.Erros.find(recusa), std::string::npos) << r.Erros;
    EXPECT_EQ(r.Erros.find("??"), std::string::npos) << r.Erros;
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(outro, conteudo));
    EXPECT_EQ(conteudo, "outro projeto");
    EXPECT_FALSE(fs::exists(fs::path(grego)));
}

// A second-order analysis that discards a copy fails the batch run, naming that copy; the copy
// that converged keeps its results. 300 times the permanent state is past the columns' buckling
// load (about 3100 kN per column against 1660 kN by hand); ELU 1 is far below it.
TEST_F(ProgramaTeste, BatchSecondOrderThatDiscardsACopyFails) {
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CModelo& m = *v.Modelo;
        S_Combinacao* k = m.AdicionarCombinacao("Instável");
        k->Ativo[0] = true;
        k->Gama[0] = 300;
        k->Psi0[0] = k->Psi12[0] = 1;
        k->SegundaOrdem = true;
        m.Combinacao(0)->SegundaOrdem = true;
        m.Opcoes.AnaliseSegundaOrdem = 1;
        ASSERT_TRUE(v.SalvarNativo(projeto));
    }
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A análise de segunda ordem descartou os resultados das combinações: Instável_NL"))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "ELU 1_NL")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << r.Saida;
    // The analysis ran to its end, but not as a plain success: the message window's last word
    // on it and the summary name the discarded copy.
    EXPECT_TRUE(Contem(r.Erros, "Análise finalizada com resultados descartados nas combinações: Instável_NL."))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Análise concluída.")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Análise: finalizada com resultados descartados nas combinações: Instável_NL"))
        << r.Saida;
    EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
}

// Keeps a hard link, in a folder of its own, of each file whose name ends with one of the given
// texts as a run puts it into the watched folder: a batch run empties its work folder at its
// end. A file the run wrote again is linked again; one already gone keeps its last link.
class GuardaArquivos {
public:
    GuardaArquivos(const std::string& pasta, std::string destino, std::vector<std::string> finais)
        : pasta_(pasta), destino_(std::move(destino)), finais_(std::move(finais)) {
        fs::create_directories(pasta_);
        fs::create_directories(destino_);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, pasta_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (pipe(parar_) == 0) vigia_ = std::thread([this] { Vigiar(); });
    }
    ~GuardaArquivos() { Parar(); }
    // Stops watching once what the run left queued has been taken.
    void Parar() {
        if (vigia_.joinable()) {
            (void)!write(parar_[1], "x", 1);
            vigia_.join();
        }
        for (int* f : {&fd_, &parar_[0], &parar_[1]})
            if (*f >= 0) close(std::exchange(*f, -1));
    }
    std::string Caminho(const std::string& nome) const { return destino_ + "/" + nome; }

private:
    void Vigiar() {
        for (bool fim = false; !fim;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {parar_[0], POLLIN, 0}};
            if (poll(p, 2, -1) < 0) return;
            fim = p[1].revents != 0;
            alignas(inotify_event) char buf[8192];
            for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
                for (ssize_t i = 0; i < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                    const std::string nome = e->len ? e->name : "";
                    for (const std::string& f : finais_)
                        if (nome.size() >= f.size() &&
                            nome.compare(nome.size() - f.size(), f.size(), f) == 0) {
                            const std::string novo = Caminho(nome) + ".novo";
                            if (link((pasta_ + "/" + nome).c_str(), novo.c_str()) == 0)
                                std::rename(novo.c_str(), Caminho(nome).c_str());
                        }
                    i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
        }
    }
    std::string pasta_, destino_;
    std::vector<std::string> finais_;
    int fd_ = -1, parar_[2] = {-1, -1};
    std::thread vigia_;
};

// A project of a frame that carries torque (kN, m): a cantilever column of 4 bars, an arm of 3
// I-section bars at its top and a second arm of 2 bars at that arm's tip, one combination copied
// for second order at 0.2 of its linearised critical factor. The first arm twists by 0.8 rad per
// bar while it carries torque, bending about both axes and an axial force; analysed in batch,
// both moment diagrams of every bar of the copy close on its end forces (the diagrams that took
// the copy's own end forces for the second-order terms, and not those its last cycle was built
// from, missed bar 6's end by 7.6e-3 of the largest end moment).
TEST_F(ProgramaTeste, AnaliseEmLoteDoProjetoComTorcaoFechaOsDiagramas) {
    const std::string arquivo = raiz + "/torcao.bw3";
    ASSERT_TRUE(
        plat::CopiarArquivo(std::string(QM_TEST_DATA_DIR) + "/analysis/torcao_segunda_ordem.bw3", arquivo));
    fs::create_directory(execucao + "/quelmar3d");
    fs::permissions(execucao + "/quelmar3d", fs::perms::owner_all, fs::perm_options::replace);
    GuardaArquivos guarda(execucao + "/quelmar3d/WorkSpace", raiz + "/guardados",
                          {".vsol2", ".dmomY2", ".dmomZ2"});
    const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    guarda.Parar();
    ASSERT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    const auto valores = [&](const char* ext) {
        std::string s;
        if (!plat::LerArquivoInteiro(guarda.Caminho(std::string("Analise") + ext), s))
            return std::vector<float>{};
        std::vector<float> v(s.size() / 4);
        std::memcpy(v.data(), s.data(), v.size() * 4);
        return v.empty() ? v : std::vector<float>(v.begin() + 1, v.end());
    };
    const auto vsol = valores(".vsol2"), my = valores(".dmomY2"), mz = valores(".dmomZ2");
    // Only when the run's end came before the files could be kept; no verdict hangs on it.
    if (vsol.empty() || my.empty() || mz.empty()) GTEST_SKIP() << "the run emptied its work folder first";
    const std::size_t n = 9, estacoes = 15;
    ASSERT_EQ(vsol.size(), 12 * n);
    ASSERT_EQ(my.size(), estacoes * n);
    ASSERT_EQ(mz.size(), my.size());
    double maior = 0;
    for (std::size_t k = 0; k < vsol.size(); ++k)
        if (k % 6 >= 4) maior = std::max(maior, std::fabs(double(vsol[k])));
    EXPECT_NEAR(maior, 23.47, 0.01);
    for (std::size_t b = 0; b < n; ++b) {
        SCOPED_TRACE(testing::Message() << "barra " << b + 1);
        const std::size_t inicio = b * estacoes, fim = inicio + estacoes - 1, e = 12 * b;
        EXPECT_NEAR(my[inicio], vsol[e + 4], 1e-4 * maior);
        EXPECT_NEAR(mz[inicio], vsol[e + 5], 1e-4 * maior);
        EXPECT_NEAR(my[fim], -vsol[e + 10], 1e-4 * maior);
        EXPECT_NEAR(mz[fim], -vsol[e + 11], 1e-4 * maior);
    }
}

// A cantilever of two 2 m frame bars (cm, kgf), fixed at node 1, 1000 kgf down at the tip (node
// 3): a tip bar whose E and G are 1e-12 times the root bar's leaves the loaded tip without
// stiffness, and an infinite G is no value; either run fails and says where. A truss bar hung
// from the tip to a pin leaves the pin's rotations free but unloaded: that run succeeds.
TEST_F(ProgramaTeste, AnaliseEmLoteDoBalancoFalhaSemRigidezCarregadaOuComValorInfinito) {
    const struct {
        const char* nome;
        float fatorPonta; // E and G of the tip bar, times the root bar's
        float gPonta;     // when not 0, the tip bar's G
        bool trelica;
        int codigo;
        const char* mensagem; // on standard error
    } casos[] = {
        {"ponta sem rigidez", 1e-12f, 0, false, 1,
         "o nó 3 não tem rigidez na direção Dz, que está carregada"},
        {"G infinito", 1, INFINITY, false, 1, "Valor inválido para G na barra 2"},
        {"rotação livre sem carga", 1, 0, true, 0, "Análise: concluída"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string balanco = raiz + "/balanco.bw3";
        {
            CGfx3D v(0, 0, -256, nullptr);
            CModelo& m = *v.Modelo;
            CListaLinhas& barras = m.Geometria.Barras;
            const auto barra = [&](float x1, float z1, float x2, float z2, int tipo, float fator) {
                CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, 0, z1, x2, 0, z2));
                b->Tipo = tipo;
                b->ModuloElasticidade = 2.05e6f * fator;
                b->ModuloCisalhamento = 7.9e5f * fator;
                S_DadosDimensionamento& d = *b->Dimensionamento;
                d.Area = 50, d.Iy = 5000, d.Iz = 20000, d.Ix = 100;
                return b;
            };
            CLinha* raizBarra = barra(0, 0, 200, 0, 4, 1);
            CLinha* ponta = barra(200, 0, 400, 0, 4, c.fatorPonta);
            if (c.gPonta != 0) ponta->ModuloCisalhamento = c.gPonta;
            std::fill_n(raizBarra->NoInicial->Restricoes, 6, 1);
            if (c.trelica) std::fill_n(barra(400, 0, 400, -200, 3, 1)->NoFinal->Restricoes, 3, 1);
            auto* carga = new CCConcentrada(ponta->NoFinal);
            carga->F[2] = -1000;
            carga->Estado = 0;
            m.Carregamentos.Concentradas.Add(carga);
            S_Combinacao* k = m.AdicionarCombinacao("C1");
            k->Ativo[0] = true;
            k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
            ASSERT_TRUE(v.SalvarNativo(balanco));
        }
        AnalisarEmLote(balanco, c.codigo, {c.mensagem});
    }
}

// A plane truss in XZ (cm, kgf; truss bars only, so three degrees of freedom per node): pinned
// at node 1, on rollers in X at node 2, apex node 3. Nothing but the minimum spring holds the
// apex across the plane, nor the middle of four collinear bars across their line: a load there
// ends the run without success, naming the node and direction. A moment at a truss node is
// refused naming the node. The truss with its vertical load alone succeeds.
TEST_F(ProgramaTeste, AnaliseEmLoteDeTrelicaRecusaCargaSemRigidezEMomentoNoNo) {
    const struct {
        const char* nome;
        bool colinear;
        float fy, mx; // at node 3, besides 1000 kgf down
        int codigo;
        std::vector<const char*> mensagens; // on standard error, or the summary
    } casos[] = {
        {"treliça XZ carregada de través", false, 100, 0, 1,
         {"o nó 3 não tem rigidez na direção Dy, que está carregada"}},
        {"barras colineares carregadas de través", true, 0, 0, 1,
         {"o nó 3 não tem rigidez na direção Dz, que está carregada"}},
        {"momento num nó da treliça", false, 0, 5000, 1, {"o nó 3 tem momento aplicado"}},
        {"treliça só com a carga vertical", false, 0, 0, 0, {"Análise: concluída"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string trelica = raiz + "/trelica.bw3";
        {
            CGfx3D v(0, 0, -256, nullptr);
            CModelo& m = *v.Modelo;
            CListaLinhas& barras = m.Geometria.Barras;
            const auto barra = [&](float x1, float z1, float x2, float z2) {
                CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, 0, z1, x2, 0, z2));
                b->Tipo = 3;
                b->ModuloElasticidade = 2.05e6f;
                b->Dimensionamento->Area = 10;
                return b;
            };
            CPonto *primeiro, *ultimo, *carregado;
            if (c.colinear) {
                for (int i = 0; i < 4; ++i)
                    barra(200.0f * i, 0, 200.0f * (i + 1), 0);
                primeiro = barras.Barra(0)->NoInicial;
                ultimo = barras.Barra(3)->NoFinal;
                carregado = barras.Barra(1)->NoFinal;
            } else {
                CLinha* banzo = barra(0, 0, 400, 0);
                CLinha* esquerda = barra(0, 0, 200, 150);
                barra(400, 0, 200, 150);
                primeiro = banzo->NoInicial;
                ultimo = banzo->NoFinal;
                carregado = esquerda->NoFinal;
            }
            std::fill_n(primeiro->Restricoes, 3, 1);
            ultimo->Restricoes[1] = ultimo->Restricoes[2] = 1;
            if (c.colinear) ultimo->Restricoes[0] = 1;
            auto* carga = new CCConcentrada(carregado);
            carga->F[1] = c.fy;
            carga->F[2] = -1000;
            carga->M[0] = c.mx;
            carga->Estado = 0;
            m.Carregamentos.Concentradas.Add(carga);
            S_Combinacao* k = m.AdicionarCombinacao("C1");
            k->Ativo[0] = true;
            k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
            ASSERT_TRUE(v.SalvarNativo(trelica));
        }
        AnalisarEmLote(trelica, c.codigo, c.mensagens);
    }
}

// Truss models in metres and kilonewtons, saved as projects for the batch runs below.
struct ModeloTrelica {
    ModeloTrelica() : v(0, 0, -256, nullptr), m(*v.Modelo) {
        UnidadeComprimentoAtual = 0; // m
        UnidadeForcaAtual = 257;     // kN
    }
    ~ModeloTrelica() {
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    CLinha* Barra(double x1, double y1, double z1, double x2, double y2, double z2) {
        CListaLinhas& barras = m.Geometria.Barras;
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(
            static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1), static_cast<float>(x2),
            static_cast<float>(y2), static_cast<float>(z2)));
        b->Tipo = 3;
        b->ModuloElasticidade = 2.05e8f; // kN/m²
        b->Dimensionamento->Area = 1e-3f; // m²
        return b;
    }
    void Carga(CPonto* no, double fx, double fy, double fz) {
        auto* c = new CCConcentrada(no);
        c->F[0] = static_cast<float>(fx);
        c->F[1] = static_cast<float>(fy);
        c->F[2] = static_cast<float>(fz);
        c->Estado = 0;
        m.Carregamentos.Concentradas.Add(c);
    }
    int Numero(const CPonto* no) const { return m.Geometria.Nos.IndexOf(no) + 1; }
    void Salvar(const std::string& caminho) {
        S_Combinacao* k = m.AdicionarCombinacao("C1");
        k->Ativo[0] = true;
        k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
        ASSERT_TRUE(v.SalvarNativo(caminho));
    }
    std::int16_t comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    CGfx3D v;
    CModelo& m;
};

std::vector<CPonto*> GrelhaDupla(ModeloTrelica& t) {
    return MontarGrelhaDupla(1.0, [&](double x1, double y1, double z1, double x2, double y2, double z2) {
        return t.Barra(x1, y1, z1, x2, y2, z2);
    });
}

// The translations and rotations of every node of a frame model (node i at 6i … 6i + 5, node
// list order) under its concentrated loads of state 0, by a dense solution of its own: the
// textbook 3D frame element (no shear deformation) in local axes, released ends condensed out
// one by one, turned to global axes by any axes square to the bar (so every bar must bend alike
// about both axes), truss bars axial only; restrained directions held at zero, and directions
// no bar reaches (a node where every end is hinged) held at zero too, as unloaded.
std::vector<double> DeslocamentosPorticoIndependentes(const CModelo& m) {
    const CListaPontos& nos = m.Geometria.Nos;
    const int n = 6 * nos.Count();
    std::vector<double> k(static_cast<std::size_t>(n) * n, 0.0), f(n, 0.0);
    const auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i) * n + j]; };
    const CListaLinhas& barras = m.Geometria.Barras;
    for (int b = 0; b < barras.Count(); ++b) {
        const CLinha& barra = *barras.Barra(b);
        const S_DadosDimensionamento& s = *barra.Dimensionamento;
        const double d[3] = {static_cast<double>(barra.NoFinal->X) - barra.NoInicial->X,
                             static_cast<double>(barra.NoFinal->Y) - barra.NoInicial->Y,
                             static_cast<double>(barra.NoFinal->Z) - barra.NoInicial->Z};
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const bool axial = barra.Tipo == 3;
        EXPECT_TRUE(axial || s.Iy == s.Iz) << "barra " << b + 1;
        const double E = barra.ModuloElasticidade, I = axial ? 0.0 : s.Iy;
        const double ea = E * s.Area / L, gj = axial ? 0.0 : barra.ModuloCisalhamento * s.Ix / L;
        const double a = 12 * E * I / (L * L * L), c = 6 * E * I / (L * L), e4 = 4 * E * I / L, e2 = 2 * E * I / L;
        double kl[12][12] = {};
        const auto par = [&](int i, int j, double v) { kl[i][j] = kl[j][i] = v; };
        par(0, 0, ea), par(6, 6, ea), par(0, 6, -ea);
        par(3, 3, gj), par(9, 9, gj), par(3, 9, -gj);
        // Bending in the local xy plane (v, θz) and in xz (w, θy), the signs of each plane.
        par(1, 1, a), par(7, 7, a), par(1, 7, -a), par(1, 5, c), par(1, 11, c), par(5, 7, -c), par(7, 11, -c);
        par(5, 5, e4), par(11, 11, e4), par(5, 11, e2);
        par(2, 2, a), par(8, 8, a), par(2, 8, -a), par(2, 4, -c), par(2, 10, -c), par(4, 8, c), par(8, 10, c);
        par(4, 4, e4), par(10, 10, e4), par(4, 10, e2);
        if (!axial)
            for (int r = 0; r < 12; ++r) {
                if (!barra.Liberacoes[r]) continue;
                const double p = kl[r][r];
                if (p != 0.0)
                    for (int i = 0; i < 12; ++i)
                        for (int j = 0; j < 12; ++j)
                            if (i != r && j != r) kl[i][j] -= kl[i][r] * kl[r][j] / p;
                for (int i = 0; i < 12; ++i)
                    kl[i][r] = kl[r][i] = 0.0;
            }
        // Local axes: x along the bar, y and z any pair square to it.
        double ex[3], ey[3], ez[3];
        for (int q = 0; q < 3; ++q)
            ex[q] = d[q] / L;
        const double ref[3] = {std::fabs(ex[2]) < 0.9 ? 0.0 : 1.0, 0.0, std::fabs(ex[2]) < 0.9 ? 1.0 : 0.0};
        ez[0] = ex[1] * ref[2] - ex[2] * ref[1], ez[1] = ex[2] * ref[0] - ex[0] * ref[2],
        ez[2] = ex[0] * ref[1] - ex[1] * ref[0];
        const double nz = std::sqrt(ez[0] * ez[0] + ez[1] * ez[1] + ez[2] * ez[2]);
        for (double& v : ez)
            v /= nz;
        ey[0] = ez[1] * ex[2] - ez[2] * ex[1], ey[1] = ez[2] * ex[0] - ez[0] * ex[2], ey[2] = ez[0] * ex[1] - ez[1] * ex[0];
        const double* eixos[3] = {ex, ey, ez};
        double t[12][12] = {};
        for (int bloco = 0; bloco < 4; ++bloco)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    t[3 * bloco + i][3 * bloco + j] = eixos[i][j];
        int eq[12];
        const int ni = nos.IndexOf(barra.NoInicial), nj = nos.IndexOf(barra.NoFinal);
        for (int i = 0; i < 12; ++i)
            eq[i] = 6 * (i < 6 ? ni : nj) + i % 6;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                double v = 0.0;
                for (int p = 0; p < 12; ++p)
                    for (int q = 0; q < 12; ++q)
                        v += t[p][i] * kl[p][q] * t[q][j];
                K(eq[i], eq[j]) += v;
            }
    }
    for (int i = 0; i < m.Carregamentos.Concentradas.Count(); ++i) {
        const CCConcentrada& c = *m.Carregamentos.Concentradas.Carga(i);
        if (c.Estado != 0) continue;
        for (int p = 0; p < 3; ++p) {
            f[6 * nos.IndexOf(c.No) + p] += c.F[p];
            f[6 * nos.IndexOf(c.No) + 3 + p] += c.M[p];
        }
    }
    return ResolverDenso(k, f, 6, nos);
}

// A minimum spring is judged by what it lets happen. Each row is a batch run (m, kN): its exit
// code, the node and direction its message names, and, where it succeeds, the largest
// translation of the summary against an independent solution.
// - A Warren truss of truss bars (6 panels of 2 m, 1.5 m deep) whose axis is turned 30° in plan
//   and whose plane is tilted 20° about it, pinned at both ends of its bottom chord (the two
//   supports on one line), its coordinates rounded to the millimetre as a user types them:
//   only the minimum springs hold its turning about the supports' line. With 50 kN in its
//   plane at every top node and 0.3 kN across at one (far below a hundredth of the chord
//   forces), and with the loads in its plane alone (the rounding's trace across), it swings
//   by hundreds of metres: the run fails, naming the loaded node and Dz.
// - The same truss in the vertical plane XZ: nothing crosses its plane; it stands.
// - A truss rod hung 2 m below a bottom node of a 6 × 6 double-layer grid pinned at its top
//   perimeter under 50 kN per top node: 10 kN down and 0.004 kN across at its foot (a
//   four-hundredth of the rod's force), and 0.004 kN across alone, swing the rod: the run
//   fails naming the foot and Dx.
// - The grid pinned, and the grid on springs of 1e4 kN/m alone with 20 kN along X and Y at a
//   corner: they stand.
// - A braced frame: four fixed columns 4 m high bending alike about both axes, the beams, a
//   chevron to the middle of one beam and a roof brace from there, all of them hinged at every
//   end and free to twist at that middle node (whose rotations nothing holds): it stands.
TEST_F(ProgramaTeste, AnaliseEmLoteJulgaAMolaMinimaPeloQueElaDeixaAcontecer) {
    const double pi = std::acos(-1.0);
    enum Modelo { Warren, Grelha, Portico };
    const struct {
        const char* nome;
        Modelo modelo;
        double giro, inclinacao; // Warren truss: its axis's turn in plan and its plane's tilt, degrees
        double noPlano;          // Warren truss: kN in its plane at every top node
        double atravessada;      // Warren truss: kN across at its fourth top node
        bool haste;              // grid: the rod hung below it
        double descendo;         // grid: kN down at the rod's foot
        bool molas;              // grid: on springs alone
        int codigo;
        const char* mensagem;
    } casos[] = {
        {"Warren inclinada com 0,3 kN de través", Warren, 30, 20, 50, 0.3, false, 0, false, 1,
         "o nó 11 não tem rigidez na direção Dz: só a mola mínima a segura"},
        {"Warren inclinada só com cargas no plano", Warren, 30, 20, 50, 0, false, 0, false, 1,
         "o nó 11 não tem rigidez na direção Dz: só a mola mínima a segura"},
        {"Warren no plano vertical XZ", Warren, 0, 0, 50, 0, false, 0, false, 0, "Análise: concluída"},
        {"haste sob a grelha com 10 kN e 0,004 kN de través", Grelha, 0, 0, 0, 0, true, 10, false, 1,
         "o nó 86 não tem rigidez na direção Dx: só a mola mínima a segura"},
        {"haste sob a grelha só com 0,004 kN de través", Grelha, 0, 0, 0, 0, true, 0, false, 1,
         "o nó 86 não tem rigidez na direção Dx, que está carregada"},
        {"grelha rotulada", Grelha, 0, 0, 0, 0, false, 0, false, 0, "Análise: concluída"},
        {"grelha só sobre molas", Grelha, 0, 0, 0, 0, false, 0, true, 0, "Análise: concluída"},
        {"pórtico contraventado rotulado", Portico, 0, 0, 0, 0, false, 0, false, 0, "Análise: concluída"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = raiz + "/mola.bw3";
        std::vector<double> esperados;
        int ndf = 3;
        {
            ModeloTrelica t;
            if (c.modelo == Warren) {
                const double g = c.giro * pi / 180, i = c.inclinacao * pi / 180;
                const double eixo[3] = {std::cos(g), std::sin(g), 0};
                const double plano[3] = {std::sin(i) * eixo[1], -std::sin(i) * eixo[0], std::cos(i)};
                const double normal[3] = {eixo[1] * plano[2] - eixo[2] * plano[1],
                                          eixo[2] * plano[0] - eixo[0] * plano[2],
                                          eixo[0] * plano[1] - eixo[1] * plano[0]};
                const auto ponto = [&](double s, double h, int k) {
                    return std::round((s * eixo[k] + h * plano[k]) * 1000) / 1000;
                };
                const auto barra = [&](double s1, double h1, double s2, double h2) {
                    return t.Barra(ponto(s1, h1, 0), ponto(s1, h1, 1), ponto(s1, h1, 2), ponto(s2, h2, 0),
                                   ponto(s2, h2, 1), ponto(s2, h2, 2));
                };
                // Bottom chord nodes 1 to 7, top chord nodes 8 to 13, then the diagonals.
                std::vector<CPonto*> baixo, cima;
                for (int k = 0; k < 6; ++k) {
                    CLinha* b = barra(2 * k, 0, 2 * k + 2, 0);
                    if (k == 0) baixo.push_back(b->NoInicial);
                    baixo.push_back(b->NoFinal);
                }
                for (int k = 0; k < 5; ++k) {
                    CLinha* b = barra(2 * k + 1, 1.5, 2 * k + 3, 1.5);
                    if (k == 0) cima.push_back(b->NoInicial);
                    cima.push_back(b->NoFinal);
                }
                for (int k = 0; k < 6; ++k) {
                    barra(2 * k, 0, 2 * k + 1, 1.5);
                    barra(2 * k + 1, 1.5, 2 * k + 2, 0);
                }
                ASSERT_EQ(t.m.Geometria.Nos.Count(), 13);
                ASSERT_EQ(t.Numero(cima[3]), 11);
                std::fill_n(baixo[0]->Restricoes, 3, 1);
                std::fill_n(baixo[6]->Restricoes, 3, 1);
                for (CPonto* no : cima)
                    t.Carga(no, -c.noPlano * plano[0], -c.noPlano * plano[1], -c.noPlano * plano[2]);
                if (c.atravessada != 0)
                    t.Carga(cima[3], c.atravessada * normal[0], c.atravessada * normal[1],
                            c.atravessada * normal[2]);
            } else if (c.modelo == Grelha) {
                const std::vector<CPonto*> topo = GrelhaDupla(t);
                for (int k = 0; k < 49; ++k) {
                    if (PerimetroGrelha(k)) {
                        if (c.molas)
                            std::fill_n(topo[k]->Molas, 3, 1e4f);
                        else
                            std::fill_n(topo[k]->Restricoes, 3, 1);
                    }
                    t.Carga(topo[k], 0, 0, -50);
                }
                if (c.molas) t.Carga(topo[48], 20, 20, 0);
                if (c.haste) {
                    CLinha* haste = t.Barra(5, 5, 0, 5, 5, -2);
                    ASSERT_EQ(t.Numero(haste->NoFinal), 86);
                    t.Carga(haste->NoFinal, 0.004, 0, -c.descendo);
                }
            } else {
                ndf = 6;
                const auto barra = [&](double x1, double y1, double z1, double x2, double y2, double z2,
                                       bool pilar) {
                    CLinha* b = t.Barra(x1, y1, z1, x2, y2, z2);
                    b->Tipo = 4;
                    b->ModuloCisalhamento = 7.9e7f;
                    S_DadosDimensionamento& d = *b->Dimensionamento;
                    d.Area = 5e-3f, d.Iy = d.Iz = 5e-5f, d.Ix = 1e-6f;
                    if (!pilar)
                        for (int r : {4, 5, 10, 11})
                            b->Liberacoes[r] = true;
                    return b;
                };
                std::vector<CLinha*> pilares;
                for (double x : {0.0, 6.0})
                    for (double y : {0.0, 4.0})
                        pilares.push_back(barra(x, y, 0, x, y, 4, true));
                // Nodes 1 to 8: base and top of each column; 9 the middle of the beam at y = 0.
                barra(0, 0, 4, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(3, 0, 4, 6, 0, 4, false)->Liberacoes[3] = true;
                barra(0, 4, 4, 6, 4, 4, false);
                barra(0, 0, 4, 0, 4, 4, false);
                barra(6, 0, 4, 6, 4, 4, false);
                barra(0, 0, 0, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(6, 0, 0, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(3, 0, 4, 0, 4, 4, false)->Liberacoes[3] = true;
                const CListaPontos& nos = t.m.Geometria.Nos;
                ASSERT_EQ(nos.Count(), 9);
                for (CLinha* p : pilares)
                    std::fill_n(p->NoInicial->Restricoes, 6, 1);
                t.Carga(nos.No(8), 10, 5, -30);
                t.Carga(pilares[3]->NoFinal, 5, 8, -20);
                t.Carga(pilares[2]->NoFinal, 0, 0, -10);
            }
            if (c.codigo == 0)
                esperados = ndf == 3 ? DeslocamentosIndependentes(t.m) : DeslocamentosPorticoIndependentes(t.m);
            t.Salvar(arquivo);
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, c.codigo) << r.Saida << r.Erros;
        EXPECT_TRUE(Contem(r.Saida + r.Erros, c.mensagem)) << c.mensagem << "\n" << r.Saida << r.Erros;
        // The summary's largest translation: the independent solution's largest, at the node
        // and in the direction it names; a failed run has none.
        const std::string inicio = plat::AnsiParaUtf8("Maior deslocamento da combinação 1 (C1): ");
        const std::size_t p = r.Saida.find(inicio);
        if (c.codigo != 0) {
            EXPECT_EQ(p, std::string::npos) << r.Saida;
            EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
            continue;
        }
        ASSERT_NE(p, std::string::npos) << r.Saida;
        double u = 0;
        int no = 0;
        char direcao = 0;
        ASSERT_EQ(std::sscanf(r.Saida.c_str() + p + inicio.size(), plat::AnsiParaUtf8("%lf no nó %d (D%c)").c_str(),
                              &u, &no, &direcao),
                  3)
            << r.Saida;
        double maior = 0;
        for (std::size_t i = 0; i < esperados.size(); ++i)
            if (static_cast<int>(i % ndf) < 3) maior = std::max(maior, std::fabs(esperados[i]));
        ASSERT_GT(maior, 1e-4);
        ASSERT_TRUE(direcao >= 'x' && direcao <= 'z') << direcao;
        ASSERT_GE(no, 1);
        ASSERT_LE(static_cast<std::size_t>(no) * ndf, esperados.size());
        EXPECT_NEAR(std::fabs(u), maior, 1e-4 * maior);
        EXPECT_NEAR(u, esperados[static_cast<std::size_t>(no - 1) * ndf + (direcao - 'x')], 1e-4 * maior);
    }
}

// A structure held by springs alone stands as one held by restraints: the double-layer grid on
// springs of 1e4 kN/m in X, Y and Z at every top perimeter node, under 50 kN down at every top
// node and 20 kN along X and Y at a corner, runs as the same grid with one corner pinned does,
// and the springs give back the loads.
TEST_F(ProgramaTeste, AnaliseEmLoteDeGrelhaApoiadaSoEmMolas) {
    for (bool pino : {false, true}) {
        SCOPED_TRACE(pino ? "com um canto rotulado" : "só sobre molas");
        const std::string arquivo = raiz + "/molas.bw3";
        {
            ModeloTrelica t;
            const std::vector<CPonto*> topo = GrelhaDupla(t);
            for (int k = 0; k < 49; ++k) {
                if (PerimetroGrelha(k)) std::fill_n(topo[k]->Molas, 3, 1e4f);
                t.Carga(topo[k], 0, 0, -50);
            }
            t.Carga(topo[48], 20, 20, 0);
            if (pino) std::fill_n(topo[0]->Restricoes, 3, 1);
            t.Salvar(arquivo);
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
        EXPECT_FALSE(Contem(r.Erros, "hipostática")) << r.Erros;
        ASSERT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;
        const std::string inicio = plat::AnsiParaUtf8("Reações da combinação 1 (C1): ");
        const std::size_t p = r.Saida.find(inicio);
        ASSERT_NE(p, std::string::npos) << r.Saida;
        double fx = 0, fy = 0, fz = 0;
        ASSERT_EQ(std::sscanf(r.Saida.c_str() + p + inicio.size(), "Fx=%lf Fy=%lf Fz=%lf", &fx, &fy, &fz), 3)
            << r.Saida;
        EXPECT_NEAR(fx, -20, 1e-2);
        EXPECT_NEAR(fy, -20, 1e-2);
        EXPECT_NEAR(fz, 49 * 50, 1e-1);
    }
}

// A combination factor that is not a number, as a project file can hold it, stops the run
// before the analysis, naming the combination and the state; the analysis would have dropped
// the state, or taken the factor for 1.
TEST_F(ProgramaTeste, AnaliseEmLoteRecusaFatorDeCombinacaoQueNaoEFinito) {
    std::string mensagem;
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        S_Combinacao* k = v.Modelo->Combinacao(1);
        ASSERT_TRUE(k && k->Ativo[1]);
        k->Psi0[1] = std::numeric_limits<float>::quiet_NaN();
        mensagem = "Valor inválido para o fator psi0 da combinação " + std::string(NomeCombinacao(*k)) +
                   ", estado " + v.Modelo->Carregamentos.NomeEstado(1) + " (deve ser finito)";
        ASSERT_TRUE(v.SalvarNativo(projeto));
    }
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, mensagem)) << mensagem << "\n" << r.Erros;
    EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
}

TEST_F(ProgramaTeste, BatchAnalysisOfTheSampleReadsBackReactionsThatBalanceTheLoads) {
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    ASSERT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;

    // The sample (tools/gerar_exemplo): a portal in the xz plane, bases at x = 0 and 10 m; the
    // permanent state has -2 kN/m along gravity on both rafters (5 m by 1.5 m each), the wind
    // state 8 kN at the left eave (z = 5 m) and 1.2 kN/m in X on the left column. Both
    // combinations take both states with ψ0 = 1, and reactions carry ψ0 (not γ): the
    // reactions' resultant is minus the loads' in both.
    const double caibro = std::hypot(5.0, 1.5), peso = -2 * 2 * caibro, vento = 8 + 1.2 * 5;
    const double momentoY = -(2.5 + 7.5) * (-2 * caibro) + 5 * 8 + 2.5 * 1.2 * 5; // z·Fx - x·Fz
    for (int c : {1, 2}) {
        const std::string inicio = plat::AnsiParaUtf8("Reações da combinação " + std::to_string(c) + " (");
        const std::size_t p = r.Saida.find(inicio);
        ASSERT_NE(p, std::string::npos) << r.Saida;
        const std::string linha = r.Saida.substr(p, r.Saida.find('\n', p) - p);
        double v[6] = {};
        const char* nomes[6] = {"Fx=", "Fy=", "Fz=", "Mx=", "My=", "Mz="};
        for (int k = 0; k < 6; ++k) {
            const std::size_t q = linha.find(nomes[k]);
            ASSERT_NE(q, std::string::npos) << linha;
            v[k] = std::strtod(linha.c_str() + q + 3, nullptr);
        }
        EXPECT_NEAR(v[0] + vento, 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[1], 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[2] + peso, 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[3], 0.0, 1e-2) << linha;
        EXPECT_NEAR(v[4] + momentoY, 0.0, 1e-2) << linha;
        EXPECT_NEAR(v[5], 0.0, 1e-2) << linha;
    }
}

// A composite beam on the sample: its construction combinations come only with the states they
// take. With the sample's own state names none is added, the analysis runs as without the beam
// and the message window names the states once; with some of the names, the combinations that
// take them are added with the table's factors (γ, ψ0 = ψ1/ψ2 = 1).
TEST_F(ProgramaTeste, VigaMistaSoCriaCombinacoesComOsEstadosQueElasUsam) {
    const std::string comViga = raiz + "/viga-mista.bw3";
    std::string copia = raiz + "/viga-mista-copia.bw3";
    const std::string aviso = "O dimensionamento das vigas mistas precisa dos estados \"AP Antes Cura\", "
                              "\"SC Antes Cura\", \"AP Depois Cura\" e \"SC Depois Cura\".";
    const struct {
        const char* caso;
        std::vector<std::string> estados; // empty: the sample's names
        std::string naoCriadas;
        // γ of the sample's two states in each added combination
        std::vector<std::pair<std::string, std::array<float, 2>>> criadas;
    } casos[] = {
        {"os estados do exemplo", {}, "\"Combinação 1 - VM\", \"Combinação 2 - VM\", \"Combinação 3 - VM\"", {}},
        {"os nomes da tabela",
         {"AP Antes Cura", "SC Depois Cura"},
         "",
         {{"Combinação 1 - VM", {1.4f, 0}}, {"Combinação 2 - VM", {1.4f, 1.5f}}, {"Combinação 3 - VM", {0, 1.0f}}}},
        {"só os estados depois da cura",
         {"AP Depois Cura", "SC Depois Cura"},
         "\"Combinação 1 - VM\"",
         {{"Combinação 2 - VM", {1.4f, 1.5f}}, {"Combinação 3 - VM", {1.0f, 1.0f}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            CGfx3D v(0, 0, -256, nullptr);
            ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
            CListaLinhas& barras = v.Modelo->Geometria.Barras;
            CLinha* caibro = barras.Barra(1);
            caibro->Liberacoes[4] = caibro->Liberacoes[10] = true; // a beam between two hinges
            barras.DefinirSelecao(false);
            caibro->Selecionado = true;
            ASSERT_TRUE(v.Modelo->Travamentos.CriarVigaMista());
            caibro->Selecionado = false;
            for (std::size_t e = 0; e < c.estados.size(); ++e)
                v.Modelo->Carregamentos.NomesEstados[static_cast<int>(e)] = c.estados[e];
            ASSERT_TRUE(v.SalvarNativo(comViga));
        }
        const Resultado r =
            Rodar({"--lote", comViga, "--macro", Macro("anal.mcr", "ANAL\r\nsaveas\r\n" + copia + "\r\n")});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;
        if (c.naoCriadas.empty()) {
            EXPECT_EQ(Vezes(r.Erros, aviso), 0) << r.Erros;
        } else {
            EXPECT_EQ(Vezes(r.Erros, "Combinações de viga mista não criadas: " + c.naoCriadas + ". " + aviso), 1)
                << r.Erros;
        }
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(copia, 1), 0);
        CModelo& m = *v.Modelo;
        ASSERT_EQ(m.NumeroCombinacoes(), 2 + static_cast<int>(c.criadas.size()));
        for (std::size_t i = 0; i < c.criadas.size(); ++i) {
            const S_Combinacao& comb = *m.Combinacao(2 + static_cast<int>(i));
            EXPECT_EQ(NomeCombinacao(comb), c.criadas[i].first);
            for (int e = 0; e < 2; ++e) {
                const float gama = c.criadas[i].second[static_cast<std::size_t>(e)];
                EXPECT_EQ(comb.Ativo[e], gama > 0 ? 1 : 0) << c.criadas[i].first << " " << e;
                if (gama > 0) {
                    EXPECT_FLOAT_EQ(comb.Gama[e], gama);
                    EXPECT_FLOAT_EQ(comb.Psi0[e], 1.0f);
                    EXPECT_FLOAT_EQ(comb.Psi12[e], 1.0f);
                }
            }
        }
    }
}

TEST_F(ProgramaTeste, EveryFailureEndsWithANonZeroExitCode) {
    struct Caso {
        const char* Nome;
        std::vector<std::string> Argumentos;
        const char* Mensagem; // on standard error
    };
    const std::string desconhecido = Macro("desconhecido.mcr", "xyz\r\n");
    const std::string pendente = Macro("pendente.mcr", "DIST\r\n");
    const std::string semPasta = Macro("sem-pasta.mcr", "saveas\r\n" + raiz + "/nao/existe/x.bw3\r\n");
    const std::string danificado = raiz + "/danificado.bw3";
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(projeto, conteudo));
    ASSERT_TRUE(plat::GravarArquivoInteiro(danificado, conteudo.substr(0, conteudo.size() / 2)));
    const std::vector<Caso> casos = {
        {"missing project", {"--lote", raiz + "/nada.bw3"}, "o projeto não existe"},
        {"no project named", {"--lote", raiz + "/notas.txt"}, "nenhum projeto (.bw3) que possa ser aberto"},
        {"damaged project", {"--lote", danificado}, "não foi possível ler o projeto"},
        {"missing macro",
         {"--lote", projeto, "--macro", raiz + "/nada.mcr"},
         "Não foi possível abrir o arquivo"},
        {"unknown command", {"--lote", projeto, "--macro", desconhecido}, "Comando fora de contexto: XYZ"},
        {"prompt left waiting",
         {"--lote", projeto, "--macro", pendente},
         "o macro terminou antes da resposta"},
        {"save fails", {"--lote", projeto, "--macro", semPasta}, "Não foi possível salvar o arquivo"},
        {"macro without a file", {"--lote", "--macro"}, "--macro sem o nome do arquivo"},
    };
    for (const Caso& c : casos) {
        const Resultado r = Rodar(c.Argumentos);
        EXPECT_EQ(r.Codigo, 1) << c.Nome << "\n" << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, c.Mensagem)) << c.Nome << "\n" << r.Erros;
    }
    // The damaged project was not touched.
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(danificado, depois));
    EXPECT_EQ(depois, conteudo.substr(0, conteudo.size() / 2));
}

// A command that refuses and changes nothing did not do what the macro asked: the run fails and
// names the refusal; the same command that can be done ends the run with success.
TEST_F(ProgramaTeste, ComandoRecusadoEmLoteFalhaNomeandoAMensagem) {
    struct Caso {
        const char* Nome;
        std::string Linhas;
        int Codigo;
        const char* Mensagem; // on standard error; null: none expected
    };
    const std::vector<Caso> casos = {
        {"MOVE by 1e10", "MOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n1e10,0,0\r\n", 1,
         "Nós distintos ficariam num só na precisão do modelo: nada foi alterado."},
        {"SCALE by 1e-30", "SCALE\r\ntudo\r\nENTER\r\n0,0,0\r\n1e-30\r\n", 1,
         "Fator de escala inválido: as barras ficariam sem comprimento"},
        {"MOVE by 1000", "MOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n1000,0,0\r\n", 0, nullptr},
    };
    for (const Caso& c : casos) {
        const std::string copia = raiz + "/copia.bw3";
        const std::string macro =
            Macro("recusa.mcr", "PAGINA Geometria\r\n" + c.Linhas + "saveas\r\n" + copia + "\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, c.Codigo) << c.Nome << "\n" << r.Erros;
        if (c.Mensagem) {
            EXPECT_TRUE(Contem(r.Erros, std::string("Falha: ") + c.Mensagem)) << c.Nome << "\n" << r.Erros;
            EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << c.Nome << "\n" << r.Saida;
        } else {
            EXPECT_TRUE(Contem(r.Saida, "Concluído sem falhas.")) << c.Nome << "\n" << r.Saida;
        }
        // Refused or done, the interpreter went on to save the copy.
        EXPECT_TRUE(plat::ArquivoExiste(copia)) << c.Nome;
        std::error_code ec;
        fs::remove(copia, ec);
    }
}

// An input box that a command asks again until it likes the answer: with no macro line left it
// is cancelled, the run fails naming it and ends. The column is made on the analysed sample's
// results page; the layer from two bars in the XY plane of a model with a layer "Existente".
// Each run has a deadline well past the few seconds it takes.
TEST_F(ProgramaTeste, CaixaDeTextoSemLinhaDoMacroCancelaEFalha) {
    // Reading a project takes its units, which are the process's.
    struct Unidades {
        std::int16_t c = UnidadeComprimentoAtual, f = UnidadeForcaAtual;
        ~Unidades() { UnidadeComprimentoAtual = c, UnidadeForcaAtual = f; }
    } unidades;
    const std::string duas = raiz + "/duas.bw3";
    {
        CGfx3D v(0, 0, -256, nullptr);
        CModelo& m = *v.Modelo;
        CListaLinhas& barras = m.Geometria.Barras;
        barras.AdicionarBarraCoordenadas(0, 0, 0, 400, 0, 0);
        barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 300, 0);
        m.Geometria.Layers.Adicionar("Existente");
        ASSERT_TRUE(v.SalvarNativo(duas));
    }
    const std::string pilar = "PAGINA 6\r\nPilar1Novo\r\nP1\r\n";
    const std::string layer = "PAGINA Geometria\r\nNLY\r\ntudo\r\nENTER\r\n";
    const struct {
        const char* nome;
        const std::string& obra;
        std::string linhas;
        const char* caixa; // named by the failure; null: the run succeeds (and saves)
        int pilares;       // in the project after the run
        bool plano1;       // a layer "Plano1" in the project after the run
    } casos[] = {
        {"direção Z sem outra linha", projeto, pilar + "Z\r\n", "Direção X ou Y?", 0, false},
        {"nome de layer vazio", duas, layer + "\r\n", "Novo Layer", 0, false},
        {"nome de layer que já existe", duas, layer + "existente\r\n", "Novo Layer", 0, false},
        {"direção Z, depois X", projeto, pilar + "Z\r\nX\r\ntudo\r\nENTER\r\nsave\r\n", nullptr, 1, false},
        {"direção Z, depois CANCELAR", projeto, pilar + "Z\r\nCANCELAR\r\nsave\r\n", nullptr, 0, false},
        {"nome vazio e existente, depois Plano1", duas, layer + "\r\nExistente\r\nPlano1\r\nsave\r\n", nullptr,
         0, true},
    };
    prazoMs = 60000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string copia = raiz + "/copia.bw3";
        fs::remove(copia);
        ASSERT_TRUE(plat::CopiarArquivo(c.obra, copia));
        const Resultado r = Rodar({"--lote", copia, "--macro", Macro("caixa.mcr", c.linhas)});
        if (c.caixa) {
            EXPECT_EQ(r.Codigo, 1) << r.Erros.substr(0, 4000);
            EXPECT_TRUE(
                Contem(r.Erros, std::string("Falha: o macro terminou antes da resposta a \"") + c.caixa + "\""))
                << r.Erros.substr(0, 4000);
        } else {
            EXPECT_EQ(r.Codigo, 0) << r.Erros.substr(0, 4000);
        }
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_TRUE(v.LerNativo(copia, true));
        EXPECT_EQ(v.Modelo->Pilares.Count(), c.pilares);
        bool plano1 = false;
        for (CEntidade* e : v.Modelo->Geometria.Layers)
            plano1 = plano1 || static_cast<CLayer*>(e)->Nome == "Plano1";
        EXPECT_EQ(plano1, c.plano1);
    }
}

// A structure generated for a project not made yet is in no file: the generator asks in its
// form before it builds and says what it built, and the run ends by offering to save it (the
// batch answer: yes), or fails saying the changes were not saved. The bars never go silently.
TEST_F(ProgramaTeste, NovoProjetoGeradoPerguntaAntesESalvaAoFechar) {
    const std::string novo = raiz + "/novo.bw3";
    Resultado r = Rodar({"--lote", "--macro", Macro("novo.mcr", "open_new\r\n" + novo + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Gerador de estrutura 3D")) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros,
                       "Estrutura gerada: 4 pilares de 3 m e 4 vigas sobre uma planta de 6 m por 6 m "
                       "(8 nós e 8 barras novos)."))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Estado -2")) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A estrutura foi alterada.")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 8, barras: 8")) << r.Saida;
    ASSERT_TRUE(plat::ArquivoExiste(novo));
    r = Rodar({"--lote", novo});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 8, barras: 8")) << r.Saida;

    // A name in a folder that does not exist: the save fails and so does the run.
    const std::string semPasta = raiz + "/nao/existe/novo.bw3";
    r = Rodar({"--lote", "--macro", Macro("sem-pasta.mcr", "open_new\r\n" + semPasta + "\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "o projeto alterado não foi salvo")) << r.Erros;
}

// A rigid diaphragm's centre node shows only on the pages that show diaphragms; the file holds
// the nodes as the page a project opens on marks them, so a project saved from the geometry
// page, reopened and saved again keeps every byte.
// A project saved after a command, reopened and saved again is the same file: a new rigid
// diaphragm, and a selection left by "COPY" (a selection is not kept by the project).
TEST_F(ProgramaTeste, DiafragmaNovoSalvoReabertoESalvoDeNovoFicaIgual) {
    const struct {
        const char* Nome;
        const char* Linhas;
        const char* Resumo;
    } casos[] = {
        {"NovoDR", "PAGINA 1\r\nNovoDR\r\ntudo\r\nENTER\r\n", "Nós: 6, barras: 9"},
        {"COPY", "PAGINA Geometria\r\nCOPY\r\ntudo\r\nENTER\r\n", "Nós: 5, barras: 4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string obra = raiz + "/obra.bw3";
        Resultado r = Rodar(
            {"--lote", projeto, "--macro", Macro("cmd.mcr", std::string(c.Linhas) + "saveas\r\n" + obra + "\r\n")});
        ASSERT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, c.Resumo)) << r.Saida;
        std::string primeira, segunda;
        ASSERT_TRUE(plat::LerArquivoInteiro(obra, primeira));
        r = Rodar({"--lote", obra, "--macro", Macro("salvar.mcr", "save\r\n")});
        ASSERT_EQ(r.Codigo, 0) << r.Erros;
        ASSERT_TRUE(plat::LerArquivoInteiro(obra, segunda));
        EXPECT_TRUE(primeira == segunda) << "the second save differs from the first";
        std::error_code ec;
        fs::remove(obra, ec);
    }
}

// "Concentrar" in a batch run leaves no load with nothing on it, which reading the project
// would drop: saved, reopened and saved again, the project keeps every byte. The sample portal
// (m, kN; columns 5 m, rafters 5.220 m) gets in state 1 a nodal Fx of -3 at the top of the left
// column, which the column's 1.2 kN/m over 5 m (3 at each end) cancels, and in state 0 a load
// across that column from -2 at its base to 4 at its top, whose reaction at the base is
// 5 (2 x -2 + 4) / 6 = 0 and at the top 5 (-2 + 2 x 4) / 6 = 5.
TEST_F(ProgramaTeste, ConcentrarNaoDeixaCargaNulaESalvaIgualAoReabrir) {
    const std::string original = raiz + "/anuladas.bw3", obra = raiz + "/obra.bw3";
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CCarregamentos& c = v.Modelo->Carregamentos;
        ASSERT_EQ(c.Concentradas.Count(), 1);
        c.Concentradas.Carga(0)->F[0] = -3;
        ASSERT_TRUE(c.Distribuidas.AdicionarForca(-2, 4, EIXO_GLOBAL_X, 4, 0, v.Modelo->Geometria.Barras.Barra(0)));
        ASSERT_TRUE(v.SalvarNativo(original));
    }
    Resultado r = Rodar(
        {"--lote", original, "--macro", Macro("concentrar.mcr", "PAGINA 2\r\nConcentrar\r\nsaveas\r\n" + obra + "\r\n")});
    ASSERT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    std::string primeira, segunda;
    ASSERT_TRUE(plat::LerArquivoInteiro(obra, primeira));
    r = Rodar({"--lote", obra, "--macro", Macro("salvar.mcr", "save\r\n")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros;
    ASSERT_TRUE(plat::LerArquivoInteiro(obra, segunda));
    EXPECT_TRUE(primeira == segunda) << "the second save differs from the first";

    // State, node (from the left base) and Fx, Fz; no other component.
    const double ql2 = 2 * std::sqrt(5.0 * 5.0 + 1.5 * 1.5) / 2;
    const std::vector<std::array<double, 4>> esperadas = {
        {0, 1, 5, -ql2}, {0, 2, 0, -2 * ql2}, {0, 3, 0, -ql2}, {1, 0, 3, 0}};
    CGfx3D v(0, 0, -256, nullptr);
    std::string lida = obra;
    ASSERT_EQ(v.AbrirArquivo(lida, 1), 0);
    const CListaPontos& nos = v.Modelo->Geometria.Nos;
    std::vector<std::array<double, 4>> lidas;
    for (CEntidade* e : v.Modelo->Carregamentos.Concentradas) {
        const auto* carga = static_cast<CCConcentrada*>(e);
        EXPECT_EQ(carga->F[1], 0.0f);
        for (float m : carga->M)
            EXPECT_EQ(m, 0.0f);
        const double x = carga->No->X, z = carga->No->Z;
        // Nodes 0 to 4 from the left base: x 0, 0, 5, 10, 10 with z 0, 5, 6.5, 5, 0.
        const double no = x < 1 ? (z < 1 ? 0 : 1) : x < 6 ? 2 : (z > 1 ? 3 : 4);
        lidas.push_back({double(carga->Estado), no, carga->F[0], carga->F[2]});
    }
    ASSERT_EQ(nos.Count(), 5);
    std::sort(lidas.begin(), lidas.end());
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (std::size_t k = 0; k < lidas.size(); ++k)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(lidas[k][i], esperadas[k][i], 1e-3) << k << " " << i;
}

// An analysis asked for in a batch run counts only when it ends with success: the program runs
// from a folder of its own beside a stand-in analysis library that answers as it is told.
TEST_F(ProgramaTeste, AnalysisWithoutSuccessFailsTheBatchRun) {
    const std::string pasta = raiz + "/programa";
    fs::create_directory(pasta);
    for (const char* nome : {"quelmar3d", "quelmar3d.dat", "quelmar3d.versao"})
        fs::copy_file(std::string(QM_BIN_DIR) + "/" + nome, pasta + "/" + nome);
    fs::copy_file(QM_SEGORA_TESTE, pasta + "/segora.so");
    programa = pasta + "/quelmar3d";
    const std::string anal = Macro("anal.mcr", "ANAL\r\n");

    Resultado r = Rodar({"--lote", projeto, "--macro", anal});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Nenhum problema detectado")) << r.Erros;

    ambienteExtra["SEGORA_TESTE_FALHA"] = "1";
    r = Rodar({"--lote", projeto, "--macro", anal});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Falha: a análise não terminou com sucesso")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << r.Saida;
}

TEST_F(ProgramaTeste, SecondInstanceShowsTheMessageAndLeaves) {
    plat::DefinirPastaTrabalho(execucao + "/quelmar3d");
    {
        plat::TravaInstancia primeira("quelmar3d");
        ASSERT_TRUE(primeira.Obtida()) << primeira.Erro();
        const Resultado r = Rodar({"--lote", projeto});
        EXPECT_EQ(r.Codigo, 1);
        EXPECT_TRUE(Contem(r.Erros, "O Quelmar3D já está em execução.")) << r.Erros;
    }
    plat::DefinirPastaTrabalho("");
    EXPECT_EQ(Rodar({"--lote", projeto}).Codigo, 0);
}

TEST_F(ProgramaTeste, TheSampleMacroRunsFromTheProjectFolder) {
    // The sample macro names its files from the top of the project.
    fs::create_directories(raiz + "/examples");
    fs::create_directories(raiz + "/build");
    ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", raiz + "/examples/portico.bw3"));
    const Resultado r = Rodar({"--lote", "--macro", Exemplos + "/exemplo.mcr"}, raiz);
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(raiz + "/build/portico-copia.bw3"));
    EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
    // The design page analysed the copy and "DB" designed its four bars.
    EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
    // Its page line switches once: one analysis, one design update; "tudo" is taken as it is.
    EXPECT_EQ(Vezes(r.Erros, "Deseja analisar agora?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Tente novamente:"), 0) << r.Erros;
}

// Entering the design page answers its update question (Yes) with a design of every bar, which
// gives each bar its profile's section; the bars analysed with other values are named there,
// and again by "DB" after it, since the forces are still those of the analysed values. The
// sample as it is names nothing. Changed: bar 2 with A, Iy and Iz halved; bar 3 on the new-bar
// profile with the section it has (its own profile's), so both of its lines hold.
TEST_F(ProgramaTeste, PaginaDeDimensionamentoNomeiaAsBarrasAnalisadasComOutraSecao) {
    // Each run starts from this file: the close saves what the page's update changed.
    const std::string original = raiz + "/alterado-original.bw3", alterado = raiz + "/alterado.bw3";
    std::string perfil2;
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CListaLinhas& barras = v.Modelo->Geometria.Barras;
        ASSERT_EQ(barras.Count(), 4);
        S_DadosDimensionamento& d2 = *barras.Barra(1)->Dimensionamento;
        perfil2 = std::string(d2.Perfil, strnlen(d2.Perfil, sizeof d2.Perfil));
        ASSERT_NE(perfil2, PerfilPadrao);
        d2.Area /= 2, d2.Iy /= 2, d2.Iz /= 2;
        S_DadosDimensionamento& d3 = *barras.Barra(2)->Dimensionamento;
        ASSERT_NE(std::string(d3.Perfil), PerfilPadrao);
        std::snprintf(d3.Perfil, sizeof d3.Perfil, "%s", PerfilPadrao);
        ASSERT_TRUE(v.SalvarNativo(original));
    }
    const std::string secao2 = "Barra 2: perfil " + perfil2 + ", seção diferente da analisada";
    const std::string secao3 = std::string("Barra 3: perfil ") + PerfilPadrao + ", seção diferente da analisada";
    const std::string padrao3 = std::string("Barra 3: perfil ") + PerfilPadrao + ", o perfil padrão das barras novas";
    const std::string pagina = "PAGINA Dimensionamento\r\n", db = "DB\r\ntudo\r\nENTER\r\n";
    const struct {
        const char* caso;
        bool alterar;
        std::string macro;
        int vezes; // each line of the changed bars
    } casos[] = {
        {"o exemplo, a página", false, pagina, 0},
        {"o exemplo, a página e DB", false, pagina + db, 0},
        {"alterado, a página", true, pagina, 1},
        {"alterado, a página e DB", true, pagina + db, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(plat::CopiarArquivo(original, alterado));
        const Resultado r = Rodar({"--lote", c.alterar ? alterado : projeto, "--macro", Macro("dim.mcr", c.macro)});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, secao2), c.vezes) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, secao3), c.vezes) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, padrao3), c.vezes) << r.Erros;
        // Nothing else is named: no other bar, no ratio at the cap.
        EXPECT_EQ(Vezes(r.Erros, "Barra "), 3 * c.vezes) << r.Erros;
    }
}

// The design page's update (Yes) gives each bar its profile's section as one undo step that
// marks the model modified: after it the close asks to save (and the batch run saves), and UNDO
// gives back the section typed for bar 2 (A, Iy and Iz halved), which a copy saved then keeps.
TEST_F(ProgramaTeste, AtualizacaoDaPaginaDeDimensionamentoSeDesfazEPedeParaSalvar) {
    const auto secao = [](std::string arquivo) {
        CGfx3D v(0, 0, -256, nullptr);
        EXPECT_EQ(v.AbrirArquivo(arquivo, 1), 0) << arquivo;
        std::array<float, 4> r{};
        if (v.Modelo->Geometria.Barras.Count() < 2) return r;
        const S_DadosDimensionamento& d = *v.Modelo->Geometria.Barras.Barra(1)->Dimensionamento;
        return std::array<float, 4>{d.Area, d.Ix, d.Iy, d.Iz};
    };
    const std::array<float, 4> perfil = secao(projeto);
    std::array<float, 4> digitada = perfil;
    digitada[0] /= 2, digitada[2] /= 2, digitada[3] /= 2;
    const auto alterado = [&](const std::string& arquivo) {
        CGfx3D v(0, 0, -256, nullptr);
        std::string original = projeto;
        ASSERT_EQ(v.AbrirArquivo(original, 1), 0);
        S_DadosDimensionamento& d = *v.Modelo->Geometria.Barras.Barra(1)->Dimensionamento;
        d.Area = digitada[0], d.Iy = digitada[2], d.Iz = digitada[3];
        ASSERT_TRUE(v.SalvarNativo(arquivo));
    };
    const auto iguais = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (std::fabs(a[k] - b[k]) > 1e-4f * std::fabs(b[k])) return false;
        return true;
    };
    const std::string pagina = "PAGINA Dimensionamento\r\n";

    // The update alone: the close asks, and saves the project with the profile's section.
    const std::string atualizado = raiz + "/atualizado.bw3";
    alterado(atualizado);
    ASSERT_EQ(secao(atualizado), digitada);
    Resultado r = Rodar({"--lote", atualizado, "--macro", Macro("pagina.mcr", pagina)});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "A estrutura foi alterada."), 1) << r.Erros;
    EXPECT_TRUE(iguais(secao(atualizado), perfil));

    // Undone: the typed section is back.
    const std::string desfeito = raiz + "/desfeito.bw3", copia = raiz + "/desfeito-copia.bw3";
    alterado(desfeito);
    r = Rodar({"--lote", desfeito, "--macro", Macro("desfazer.mcr", pagina + "UNDO\r\nsaveas\r\n" + copia + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(iguais(secao(copia), digitada));
}

// After a design run, a material list (whose name box takes the macro's next line as a file
// dialog does) and a drawing export, "saveas" writes the copy and the run reports success.
TEST_F(ProgramaTeste, SaveAfterADesignRunIsASuccess) {
    const std::string copia = raiz + "/copia.bw3", desenho = raiz + "/desenho.dxf";
    const std::string macro =
        Macro("projeto.mcr", "PAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\nlm\r\ntudo\r\nENTER\r\n"
                             "Lista do galpão\r\ndxfout\r\n" +
                                 desenho + "\r\nsaveas\r\n" + copia + "\r\n");
    const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Nome da lista de material: Lista -> Lista do galpão")) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Comando fora de contexto")) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Tente novamente:"), 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(desenho));
    EXPECT_TRUE(plat::ArquivoExiste(copia));
    EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia)) << r.Saida;
}

// "saveas" succeeds when its file is written, a drawing as well as a project, on a model
// modified by a design run or untouched; a drawing leaves the model modified, so the close
// saves the project under its own name.
TEST_F(ProgramaTeste, SaveAsADrawingOrAProjectIsASuccessWhenTheFileIsWritten) {
    const std::string dimensionar = "PAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\n";
    const struct {
        bool alterado;
        const char* nome;
        const char* inicio; // what the written file starts with
    } casos[] = {
        {true, "desenho.dxf", " 0\r\nSECTION"},
        {false, "desenho.dxf", " 0\r\nSECTION"},
        {true, "Desenho.DXF", " 0\r\nSECTION"},
        {true, "copia.bw3", ""},
        {false, "copia.bw3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.alterado ? " alterado" : " inalterado"));
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
        const std::string alvo = raiz + "/" + c.nome;
        std::error_code ec;
        fs::remove(alvo, ec);
        const std::string macro =
            Macro("salvar.mcr", (c.alterado ? dimensionar : std::string()) + "saveas\r\n" + alvo + "\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_FALSE(Contem(r.Erros, "Comando fora de contexto")) << r.Erros;
        std::string conteudo;
        ASSERT_TRUE(plat::LerArquivoInteiro(alvo, conteudo));
        EXPECT_EQ(conteudo.substr(0, std::string(c.inicio).size()), c.inicio);
        EXPECT_GT(conteudo.size(), 100u);
    }
}

// ---------------------------------------------------------------------------------------------
// Where the program writes: never beside itself

// Every file below a folder with its size and modification time: what a run may not change.
std::map<std::string, std::string> Listagem(const std::string& pasta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) {
        std::error_code ec;
        const auto tamanho = e.is_regular_file() ? e.file_size(ec) : 0;
        const auto hora = fs::last_write_time(e.path(), ec).time_since_epoch().count();
        r[fs::relative(e.path(), pasta).string()] = std::to_string(tamanho) + "@" + std::to_string(hora);
    }
    return r;
}

// A copy of the program folder made of hard links (copies where links cannot be made), with
// every folder read-only, as an installed program is.
std::string PastaProgramaSomenteLeitura(const std::string& destino) {
    const std::string origem = QM_BIN_DIR;
    fs::create_directories(destino);
    for (const auto& e : fs::recursive_directory_iterator(origem)) {
        const fs::path alvo = fs::path(destino) / fs::relative(e.path(), origem);
        std::error_code ec;
        if (e.is_directory()) {
            fs::create_directories(alvo);
        } else if (e.is_regular_file()) {
            fs::create_hard_link(e.path(), alvo, ec);
            if (ec) fs::copy_file(e.path(), alvo);
        }
    }
    std::vector<fs::path> pastas{destino};
    for (const auto& e : fs::recursive_directory_iterator(destino))
        if (e.is_directory()) pastas.push_back(e.path());
    for (const fs::path& p : pastas)
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return destino;
}

void DevolverEscrita(const std::string& pasta) {
    std::error_code ec;
    fs::permissions(pasta, fs::perms::owner_write, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(pasta, ec))
        if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
}

// An installed program: analysed, designed, exported and saved from a read-only program
// folder; the settings live in the user's folder and are read back from there.
TEST_F(ProgramaTeste, ARunFromAReadOnlyProgramFolderKeepsSettingsInTheUsersFolder) {
    const std::string pasta = PastaProgramaSomenteLeitura(raiz + "/instalado");
    struct Devolver {
        std::string pasta;
        ~Devolver() { DevolverEscrita(pasta); }
    } devolver{pasta};
    const auto antes = Listagem(pasta);
    const auto binAntes = Listagem(QM_BIN_DIR);
    programa = pasta + "/quelmar3d";

    // A setting the user chose before: read from the user's folder and written back there.
    const std::string usuario = raiz + "/config/quelmar3d";
    fs::create_directories(usuario);
    ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=17\r\n"));
    const std::string dxf = raiz + "/portico.dxf";
    const Resultado r =
        Rodar({"--lote", projeto, "--macro",
               Macro("instalado.mcr",
                     "saveas\r\n" + dxf + "\r\nPAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(dxf));

    plat::ArquivoIni cfg(usuario + "/quelmar3d.cfg");
    EXPECT_EQ(cfg.LerInteiro("Modelo", "AutoSaveTempo", 0), 17);
    EXPECT_TRUE(cfg.ExisteSecao("Cores")); // written at the end of the run
    EXPECT_TRUE(plat::ArquivoExiste(usuario + "/quelmar3d.mru"));
    EXPECT_TRUE(plat::ArquivoExiste(usuario + "/quelmar3d_dxf.cfg"));

    // Nothing new, nothing changed beside either program.
    EXPECT_EQ(Listagem(pasta), antes);
    EXPECT_EQ(Listagem(QM_BIN_DIR), binAntes);
}

// A config and a runtime folder whose names the code page cannot hold are used as they are
// named, never as their "?" spelling, which here names other folders with settings of
// their own: those stay untouched, and the user's setting is read and written back.
TEST_F(ProgramaTeste, FoldersOutsideTheCodePageAreUsedAsNamed) {
    const std::string grego = "\xCE\xB1\xCE\xB2"; // αβ in UTF-8, as the system gives it
    const std::string config = raiz + "/" + grego, configErrada = raiz + "/??";
    const std::string execucaoGrega = raiz + "/run-" + grego, execucaoErrada = raiz + "/run-??";
    for (const std::string& p : {config + "/quelmar3d", configErrada + "/quelmar3d"})
        fs::create_directories(p);
    for (const std::string& p : {execucaoGrega, execucaoErrada}) {
        fs::create_directory(p);
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
    }
    const auto gravar = [](const std::string& caminho, const std::string& texto) {
        std::ofstream(caminho, std::ios::binary) << texto;
    };
    gravar(config + "/quelmar3d/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=17\r\n");
    gravar(configErrada + "/quelmar3d/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=11\r\n");
    const auto erradaAntes = Listagem(configErrada);
    ambienteExtra["XDG_CONFIG_HOME"] = config;
    ambienteExtra["XDG_RUNTIME_DIR"] = execucaoGrega;

    const Resultado r = Rodar({"--lote", projeto});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Listagem(configErrada), erradaAntes);
    EXPECT_TRUE(fs::is_empty(execucaoErrada));
    EXPECT_TRUE(fs::is_directory(execucaoGrega + "/quelmar3d"));

    std::ifstream lido(config + "/quelmar3d/quelmar3d.cfg", std::ios::binary);
    const std::string cfg((std::istreambuf_iterator<char>(lido)), std::istreambuf_iterator<char>());
    EXPECT_NE(cfg.find("AutoSaveTempo=17"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("[Cores]"), std::string::npos) << cfg; // written at the end of the run
    std::ifstream recentes(config + "/quelmar3d/quelmar3d.mru", std::ios::binary);
    std::string primeiro;
    std::getline(recentes, primeiro);
    EXPECT_EQ(primeiro, projeto + "\r");
}

// A full disk: neither the settings nor the recent-files list can be written. Each failure is
// said, naming its file, and each file keeps what it held.
TEST_F(ProgramaTeste, AFullDiskKeepsTheSettingsAndTheRecentListAndSaysSo) {
    const std::string usuario = raiz + "/config/quelmar3d";
    fs::create_directories(usuario);
    const std::string cfg = usuario + "/quelmar3d.cfg", mru = usuario + "/quelmar3d.mru";
    const std::string cfgAntes = "[Modelo]\r\nAutoSaveTempo=17\r\n", mruAntes = "/obras/antiga.bw3\r\n";
    ASSERT_TRUE(plat::GravarArquivoInteiro(cfg, cfgAntes));
    ASSERT_TRUE(plat::GravarArquivoInteiro(mru, mruAntes));
    limiteArquivos = 8;
    const Resultado r = Rodar({"--lote", projeto});
    EXPECT_TRUE(Contem(r.Erros, "Não foi possível gravar o arquivo de configuração " + cfg)) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Não foi possível gravar a lista de arquivos recentes " + mru)) << r.Erros;
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(cfg, conteudo));
    EXPECT_EQ(conteudo, cfgAntes);
    ASSERT_TRUE(plat::LerArquivoInteiro(mru, conteudo));
    EXPECT_EQ(conteudo, mruAntes);
}

// Two runs at the same time, each with its own runtime and config folders, analyse two
// different models and each reads its own results: the response file and the result files
// are the run's own.
TEST_F(ProgramaTeste, TwoRunsAtOnceEachReadTheirOwnResults) {
    // The analysis saves its project: each run moves a fresh copy.
    const std::string movido = raiz + "/movido.bw3", movido2 = raiz + "/movido2.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(projeto, movido));
    ASSERT_TRUE(plat::CopiarArquivo(projeto, movido2));
    // The second model is the sample moved along x: the same forces, other moments.
    const std::string mover = Macro("mover.mcr", "PAGINA Geometria\r\nMOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n20,0,0\r\nANAL\r\n");
    const std::string anal = Macro("anal.mcr", "ANAL\r\n");
    const auto reacoes = [](const std::string& saida) {
        std::string r;
        for (std::size_t p = saida.find(plat::AnsiParaUtf8("Reações")); p != std::string::npos;
             p = saida.find(plat::AnsiParaUtf8("Reações"), p + 1))
            r += saida.substr(p, saida.find('\n', p) - p) + "\n";
        return r;
    };
    // Each alone first: what each must read when they run together.
    const Resultado a = Rodar({"--lote", projeto, "--macro", anal});
    const Resultado b = Rodar({"--lote", movido, "--macro", mover});
    ASSERT_EQ(a.Codigo, 0) << a.Erros;
    ASSERT_EQ(b.Codigo, 0) << b.Erros;
    ASSERT_FALSE(reacoes(a.Saida).empty()) << a.Saida;
    ASSERT_NE(reacoes(a.Saida), reacoes(b.Saida)); // a mix-up would show

    const auto iniciar = [&](QProcess& p, const std::string& nome, const QStringList& args) {
        QProcessEnvironment amb = Ambiente();
        const std::string propria = raiz + "/" + nome;
        fs::create_directories(propria + "/run");
        fs::permissions(propria + "/run", fs::perms::owner_all, fs::perm_options::replace);
        amb.insert("XDG_RUNTIME_DIR", QString::fromStdString(propria + "/run"));
        amb.insert("XDG_CONFIG_HOME", QString::fromStdString(propria + "/config"));
        p.setProcessEnvironment(amb);
        p.setWorkingDirectory(QString::fromStdString(raiz));
        p.start(QString::fromStdString(programa), args);
    };
    QProcess pa, pb;
    iniciar(pa, "a", {"--lote", QString::fromStdString(projeto), "--macro", QString::fromStdString(anal)});
    iniciar(pb, "b", {"--lote", QString::fromStdString(movido2), "--macro", QString::fromStdString(mover)});
    ASSERT_TRUE(pa.waitForFinished(120000));
    ASSERT_TRUE(pb.waitForFinished(120000));
    const std::string sa = pa.readAllStandardOutput().toStdString(),
                      sb = pb.readAllStandardOutput().toStdString();
    EXPECT_EQ(pa.exitCode(), 0) << pa.readAllStandardError().toStdString();
    EXPECT_EQ(pb.exitCode(), 0) << pb.readAllStandardError().toStdString();
    EXPECT_EQ(reacoes(sa), reacoes(a.Saida));
    EXPECT_EQ(reacoes(sb), reacoes(b.Saida));
}

// The tests leave the developer's own settings alone: a recent-files list planted where the
// developer's program keeps it stays as it was after a run that opens and saves a project.
TEST_F(ProgramaTeste, ARunLeavesTheDevelopersRecentFilesAlone) {
    const std::string desenvolvedor = raiz + "/desenvolvedor";
    fs::create_directories(desenvolvedor + "/quelmar3d");
    const std::string plantada = desenvolvedor + "/quelmar3d/quelmar3d.mru";
    const std::string lista = "/home/eng/obras/galpao.bw3\r\n";
    ASSERT_TRUE(plat::GravarArquivoInteiro(plantada, lista));
    const char* antes = std::getenv("XDG_CONFIG_HOME");
    const std::string antigo = antes ? antes : "";
    setenv("XDG_CONFIG_HOME", desenvolvedor.c_str(), 1);
    // A list an older build left in the program folder may be there; it must stay as it was.
    const std::string naPasta = std::string(QM_BIN_DIR) + "/quelmar3d.mru";
    const bool haviaNaPasta = fs::exists(naPasta);
    std::string listaNaPasta;
    if (haviaNaPasta) {
        ASSERT_TRUE(plat::LerArquivoInteiro(naPasta, listaNaPasta));
    }
    const std::string copia = raiz + "/copia.bw3";
    const Resultado r =
        Rodar({"--lote", projeto, "--macro", Macro("salvar.mcr", "saveas\r\n" + copia + "\r\n")});
    if (antes)
        setenv("XDG_CONFIG_HOME", antigo.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(plantada, depois));
    EXPECT_EQ(depois, lista);
    ASSERT_EQ(fs::exists(naPasta), haviaNaPasta);
    if (haviaNaPasta) {
        std::string depoisNaPasta;
        ASSERT_TRUE(plat::LerArquivoInteiro(naPasta, depoisNaPasta));
        EXPECT_EQ(depoisNaPasta, listaNaPasta);
    }
    // The run's own list has the project it saved.
    std::string propria;
    ASSERT_TRUE(plat::LerArquivoInteiro(raiz + "/config/quelmar3d/quelmar3d.mru", propria));
    EXPECT_NE(propria.find("copia.bw3"), std::string::npos) << propria;
}

// ---------------------------------------------------------------------------------------------
// A real window under Xvfb

class ProcessoFilho {
public:
    ~ProcessoFilho() {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished();
            }
        }
    }
    QProcess p;
};

std::string Executar(const QString& programa, const QStringList& args, const QProcessEnvironment& amb) {
    QProcess p;
    p.setProcessEnvironment(amb);
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

TEST_F(ProgramaTeste, RealWindowUnderXvfbDrawsTheSample) {
    ProcessoFilho xvfb;
    xvfb.p.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.p.waitForStarted(10000)) << "Xvfb is missing: run scripts/install-deps";
    std::string numero;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (numero.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limite) {
        xvfb.p.waitForReadyRead(500);
        numero += xvfb.p.readAllStandardOutput().toStdString();
    }
    ASSERT_NE(numero.find('\n'), std::string::npos) << "Xvfb gave no display";
    const QString tela = ":" + QString::fromStdString(numero.substr(0, numero.find('\n')));

    QProcessEnvironment amb = Ambiente();
    amb.insert("DISPLAY", tela);
    amb.insert("QT_QPA_PLATFORM", "xcb");
    ProcessoFilho programa;
    programa.p.setProcessEnvironment(amb);
    programa.p.setWorkingDirectory(QString::fromStdString(raiz));
    programa.p.start(QString::fromStdString(Programa), {QString::fromStdString(projeto)});
    ASSERT_TRUE(programa.p.waitForStarted(10000));

    // The splash stays 4 s; then the main window bears the project's name.
    std::string janela;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const QRegularExpression linha(R"((0x[0-9a-f]+) "Quelmar 3D :: [^"]*portico\.bw3")");
    while (janela.empty() && std::chrono::steady_clock::now() < fim) {
        QThread::msleep(500);
        const std::string arvore = Executar("xwininfo", {"-root", "-tree"}, amb);
        const QRegularExpressionMatch m = linha.match(QString::fromStdString(arvore));
        if (m.hasMatch()) janela = m.captured(1).toStdString();
        ASSERT_EQ(programa.p.state(), QProcess::Running) << programa.p.readAllStandardError().toStdString();
    }
    ASSERT_FALSE(janela.empty()) << "no main window appeared";

    // The project is open (its name is in the title): the progress window of the reading is
    // closed, no window of it left on the screen. The title was set after the reading, so the
    // server has it already.
    EXPECT_EQ(Executar("xwininfo", {"-root", "-tree"}, amb).find("\"Abrindo arquivo...\""), std::string::npos)
        << "the progress window of the reading is still there";
    // The first idle passes paint the scene, as soon as the machine lets them: the window is
    // captured until its drawing area, in the middle, holds the frame (many pixels that differ
    // from its background).
    const std::string imagem = std::string(QM_BIN_DIR) + "/../tests/quelmar3d-xvfb.png";
    const auto desenhados = [&]() -> int {
        QProcess captura;
        captura.setProcessEnvironment(amb);
        captura.start(QString::fromStdString(std::string(QM_BIN_DIR) + "/../tests/captura_janela"),
                      {QString::fromStdString(janela), QString::fromStdString(imagem)});
        if (!captura.waitForFinished(60000) || captura.exitCode() != 0) {
            ADD_FAILURE() << "no capture: " << captura.readAllStandardError().toStdString();
            return -1;
        }
        const QImage foto(QString::fromStdString(imagem));
        if (foto.isNull() || foto.width() < 600 || foto.height() < 400) {
            ADD_FAILURE() << "the capture is not the window: " << foto.width() << " x " << foto.height();
            return -1;
        }
        const QRect area(foto.width() / 4, foto.height() / 5, foto.width() / 2, foto.height() * 3 / 5);
        std::map<QRgb, int> cores;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++cores[foto.pixel(x, y)];
        int fundo = 0;
        for (const auto& [cor, n] : cores)
            fundo = std::max(fundo, n);
        return area.width() * area.height() - fundo;
    };
    int tinta = desenhados();
    for (const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         tinta >= 0 && tinta <= 500 && std::chrono::steady_clock::now() < prazo; tinta = desenhados()) {
        ASSERT_EQ(programa.p.state(), QProcess::Running) << programa.p.readAllStandardError().toStdString();
        QThread::msleep(250);
    }
    EXPECT_GT(tinta, 500) << "the drawing area is blank; see " << imagem;

    // The update check of the start-up found nothing and said nothing: no box over the window.
    // Asked from the menu (mode 0), the updater shows its box on the screen.
    const auto caixaAtualizador = [&amb] {
        return Executar("xwininfo", {"-root", "-tree"}, amb).find("\"Atualizador\"") != std::string::npos;
    };
    EXPECT_FALSE(caixaAtualizador());
    const QString atualizador = QString::fromStdString(std::string(QM_BIN_DIR) + "/update");
    const auto argumentos = [](const char* modo) {
        return QStringList{"u/update.exe", "u/info.dat", "Quelmar3D.exe", "4", "0", "0", "0", modo, "Quelmar3D.exe"};
    };
    QProcess inicio;
    inicio.setProcessEnvironment(amb);
    inicio.start(atualizador, argumentos("1"));
    ASSERT_TRUE(inicio.waitForFinished(30000)) << "the start-up check waits for an answer";
    EXPECT_EQ(inicio.exitCode(), 0);
    ProcessoFilho menu;
    menu.p.setProcessEnvironment(amb);
    menu.p.start(atualizador, argumentos("0"));
    bool caixa = false;
    for (const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !caixa && std::chrono::steady_clock::now() < prazo;) {
        QThread::msleep(250);
        caixa = caixaAtualizador();
    }
    EXPECT_TRUE(caixa) << "no box from the updater asked from the menu";
}

} // namespace
