// Opening and saving by file type: projects, DXF and S2K imports, macros, import plug-ins, the
// DXF export with its options, and an outside DXF library reading what we write and writing
// what we read.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "Arquivos.h"
#include "C_DxfExport.h"
#include "C_DxfImport.h"
#include "F_DxfExport.h"
#include "HarnessComandos.h"
#include "Ini.h"
#include "U_unidades.h"
#include "FormularioQt.h"

namespace fs = std::filesystem;

namespace {

std::string Ler(const std::string& caminho) {
    std::string conteudo;
    plat::LerArquivoInteiro(caminho, conteudo);
    return conteudo;
}

void Gravar(const std::string& caminho, const std::string& conteudo) {
    ASSERT_TRUE(plat::GravarArquivoInteiro(caminho, conteudo)) << caminho;
}

// DXF text from (group code, value) pairs.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> pares) {
    std::string s;
    for (const auto& [codigo, valor] : pares)
        s += std::to_string(codigo) + "\r\n" + valor + "\r\n";
    return s;
}

std::string Linha(double x1, double y1, double z1, double x2, double y2, double z2,
                  const char* layer = nullptr) {
    std::string s = Dxf({{0, "LINE"}});
    if (layer) s += Dxf({{8, layer}});
    return s + Dxf({{10, std::to_string(x1)},
                    {20, std::to_string(y1)},
                    {30, std::to_string(z1)},
                    {11, std::to_string(x2)},
                    {21, std::to_string(y2)},
                    {31, std::to_string(z2)}});
}

// Runs the outside DXF client; its exit code, its output in `saida`.
int Cliente(const std::string& modo, const std::string& arquivo, std::string& saida) {
    const std::string comando =
        "/usr/bin/python3 '" QM_TEST_DATA_DIR "/ezdxf_cliente.py' " + modo + " '" + arquivo + "' 2>&1";
    std::FILE* p = popen(comando.c_str(), "r");
    if (!p) return -1;
    char bloco[4096];
    std::size_t n;
    saida.clear();
    while ((n = std::fread(bloco, 1, sizeof bloco, p)) > 0)
        saida.append(bloco, n);
    const int estado = pclose(p);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

class AbrirTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        programa = raiz + "/programa/";
        fs::create_directories(programa);
        plat::DefinirPastaPrograma(programa);
        TFrm_DxfExport::DefinirCaminhoOpcoes(raiz + "/opcoes_dxf.cfg");
        unidade = UnidadeComprimentoAtual;
    }
    void TearDown() override {
        UnidadeComprimentoAtual = unidade;
        TFrm_DxfExport::DefinirCaminhoOpcoes("");
        HarnessComandos::TearDown();
        plat::DefinirPastaPrograma("");
    }

    std::string Arquivo(const std::string& nome, const std::string& conteudo) {
        const std::string caminho = raiz + "/" + nome;
        Gravar(caminho, conteudo);
        return caminho;
    }
    int Abrir(std::string caminho, int substituir = 1) { return v->AbrirArquivo(caminho, substituir); }

    CPonto* No(float x, float y, float z) { return Geo().Nos.BuscarNo(x, y, z, 0.001f); }
    bool Liga(const CLinha* b, const CPonto* p, const CPonto* q) {
        return b && p && q &&
               ((b->NoInicial == p && b->NoFinal == q) || (b->NoInicial == q && b->NoFinal == p));
    }
    CLinha* BarraEntre(const CPonto* p, const CPonto* q) {
        for (CEntidade* e : Geo().Barras)
            if (Liga(static_cast<CLinha*>(e), p, q)) return static_cast<CLinha*>(e);
        return nullptr;
    }
    bool MensagemContem(std::string_view parte) const {
        for (const std::string& l : Mensagens.Linhas)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> CaixasMostradas() const {
        std::vector<std::string> t;
        for (const auto& m : ui.Mostrados())
            if (m.tipo == plat::TipoTexto::Mensagem) t.push_back(m.texto);
        return t;
    }
    // The options of the export dialog, answered by the script.
    void ResponderOpcoes(bool layers, bool nos, bool barras, bool perfis, bool perc,
                         const char* altura = "20") {
        ui.ResponderModal(plat::PassoDialogo([=](QDialog& d) {
            auto& f = static_cast<TFrm_DxfExport&>(d);
            f.cbLayer->setChecked(layers);
            f.cbNos->setChecked(nos);
            f.cbBarras->setChecked(barras);
            f.cbPerfis->setChecked(perfis);
            f.cbPerc->setChecked(perc);
            f.edTextSize->setText(altura);
            f.btOK->click();
            return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
    }

    std::string programa;
    std::int16_t unidade = 1;
};

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(AbrirTeste, ArquivoQueNaoExisteNaoMudaNada) {
    Barra(0, 0, 0, 100, 0, 0);
    v->Modelo->NomeArquivo = "antigo.bw3";
    EXPECT_EQ(Abrir(raiz + "/nada.bw3"), 1);
    EXPECT_EQ(CaixasMostradas(), std::vector<std::string>{"Este arquivo não existe"});
    EXPECT_EQ(Geo().Barras.Count(), 1);
    EXPECT_EQ(v->Modelo->NomeArquivo, "antigo.bw3");
}

// A run killed mid-read leaves its safety copy: the next view removes copies whose process is
// gone, and keeps those of live processes and every other file.
TEST_F(AbrirTeste, CopiasDeLeituraDeProcessosQueAcabaramSaoRemovidas) {
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(filho, nullptr, 0), filho);
    const std::string pasta = plat::PastaTrabalho();
    const std::string morto = "leitura_" + std::to_string(filho) + "_3.bw3";
    const std::vector<std::string> ficam = {"leitura_" + std::to_string(::getpid()) + "_1.bw3",
                                            "leitura_1_1.bw3", "leitura_" + std::to_string(filho) + "_x.bw3",
                                            "outro_" + std::to_string(filho) + "_1.bw3"};
    Gravar(pasta + morto, "TEXT");
    for (const std::string& nome : ficam)
        Gravar(pasta + nome, "TEXT");
    const CGfx3D outra(0, 0, -256, nullptr);
    EXPECT_FALSE(plat::ArquivoExiste(pasta + morto));
    for (const std::string& nome : ficam)
        EXPECT_TRUE(plat::ArquivoExiste(pasta + nome)) << nome;
}

TEST_F(AbrirTeste, ProjetoLidoOuDanificadoDaNomeAoModelo) {
    Barra(0, 0, 0, 100, 0, 0);
    const std::string bom = raiz + "/bom.bw3";
    v->SalvarComo(bom);
    ASSERT_TRUE(fs::exists(bom));
    v->NovoModelo();
    EXPECT_EQ(Abrir(bom), 0);
    EXPECT_EQ(Geo().Barras.Count(), 1);
    EXPECT_EQ(v->Modelo->NomeArquivo, bom);

    // A damaged project names the model so that saving cannot write over the file.
    const std::string ruim = Arquivo("Galpão.bw3", "isto não é um projeto");
    EXPECT_EQ(Abrir(ruim), 2);
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/Galpão_novo.bw3");
    EXPECT_EQ(Ler(ruim), "isto não é um projeto");
    EXPECT_TRUE(v->Ocioso());
}

// A DXF with the entries the importer reads: layers with colours and states, lines with and
// without a layer, a line inside a block, a polyline, nodes shared within the tolerance.
TEST_F(AbrirTeste, DxfLeLayersELinhasPorCodigosDeGrupo) {
    const std::string dxf =
        Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}}) +
        Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "4"}}) +
        Dxf({{0, "LAYER"}, {2, "0"}, {70, "1"}, {62, "-1"}}) +         // never hidden nor disabled
        Dxf({{0, "LAYER"}, {2, "Desligado"}, {70, "0"}, {62, "-3"}}) + // disabled, green
        Dxf({{0, "LAYER"}, {2, "Congelado"}, {70, "1"}, {62, "5"}}) +  // hidden, blue
        Dxf({{0, "LAYER"}, {2, "Herda"}, {70, "0"}}) +                 // colour of the previous entry
        Dxf({{0, "LAYER"}, {2, ""}, {70, "0"}, {62, "3"}}) +           // no name: no layer
        Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}}) + Dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}}) +
        Linha(0, 0, 0, 9, 9, 9, "Bloco") + Dxf({{0, "ENDBLK"}, {0, "ENDSEC"}}) +
        Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) +
        Linha(0, 0, 0, 100, 0, 0) +                  // no layer yet: the layer add-bar gave it
        Linha(100, 0.005, 0, 100, 200, 0, "Vigas") + // shares the node at (100, 0, 0)
        Linha(100, 200, 0, 0, 200, 0) +              // stays on "Vigas"
        Dxf({{0, "LWPOLYLINE"}, {8, "Vigas"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}) +
        Linha(0, 200, 0, 0, 0, 0, "desligado") + // layer names match without regard to case
        Dxf({{0, "ENDSEC"}, {0, "EOF"}});
    // Capital extension: still a drawing.
    const std::string caminho = Arquivo("planta.DXF", dxf);
    CProgressoGravador progresso;
    DefinirProgressoAtual(&progresso);
    EXPECT_EQ(Abrir(caminho), 0);
    DefinirProgressoAtual(nullptr);
    EXPECT_EQ(progresso.Eventos,
              (std::vector<std::string>{"Iniciar Importando DXF...", "Gauge 0", "Gauge 100", "Fechar"}));

    EXPECT_EQ(Geo().Nos.Count(), 4);
    ASSERT_EQ(Geo().Barras.Count(), 4);
    CListaLayer& l = Geo().Layers;
    const auto layer = [&](const char* nome) { return l.Buscar(nome); };
    ASSERT_TRUE(layer("Desligado") && layer("Congelado") && layer("Vigas") && layer("Herda"));
    EXPECT_EQ(layer("Bloco"), nullptr);
    EXPECT_EQ(l.Count(), 5);
    EXPECT_TRUE(l.Layer(0)->Visivel && l.Layer(0)->Habilitado);
    EXPECT_EQ(l.Layer(0)->Cor, CDxfImport::CorDoIndice(1));
    EXPECT_FALSE(layer("Desligado")->Habilitado);
    EXPECT_TRUE(layer("Desligado")->Visivel);
    EXPECT_EQ(layer("Desligado")->Cor, 0x00FF00);
    EXPECT_FALSE(layer("Congelado")->Visivel);
    EXPECT_EQ(layer("Congelado")->Cor, 0xFF0000);
    EXPECT_EQ(layer("Herda")->Cor, 0xFF0000);

    CPonto* a = No(0, 0, 0);
    CPonto* b = No(100, 0, 0);
    CPonto* c = No(100, 200, 0);
    CPonto* d = No(0, 200, 0);
    EXPECT_EQ(BarraEntre(a, b)->Layer, l.Layer(0));
    EXPECT_EQ(BarraEntre(b, c)->Layer, layer("Vigas"));
    EXPECT_EQ(BarraEntre(c, d)->Layer, layer("Vigas"));
    EXPECT_EQ(BarraEntre(d, a)->Layer, layer("Desligado"));

    EXPECT_TRUE(Mensagens.Contem("Lendo arquivo DXF."));
    EXPECT_TRUE(Mensagens.Contem("Leitura finalizada."));
    EXPECT_FALSE(MensagemContem("**Operação"));
    // Saving the model writes a project beside the drawing, never the drawing.
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/planta.bw3");
}

// Texts by the drawing's version: UTF-8 from R2007 (AC1021) on, the code page before; the
// model holds them in Windows-1252 either way.
TEST_F(AbrirTeste, DxfTextosPelaVersaoDoDesenho) {
    const struct {
        const char* versao; // nullptr: no header
        std::string layer;  // as the drawing stores it
    } casos[] = {
        {"AC1009", "T\xE9rreo"},     {"AC1018", "T\xE9rreo"},     {nullptr, "T\xE9rreo"},
        {"AC1021", "T\xC3\xA9rreo"}, {"AC1032", "T\xC3\xA9rreo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.versao ? caso.versao : "sem cabeçalho");
        v->NovoModelo();
        std::string dxf;
        if (caso.versao)
            dxf = Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, caso.versao}, {0, "ENDSEC"}});
        dxf += Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}}) +
               Dxf({{0, "LAYER"}, {2, caso.layer}, {70, "0"}, {62, "5"}}) +
               Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}}) + Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) +
               Linha(0, 0, 0, 100, 0, 0, caso.layer.c_str()) + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
        EXPECT_EQ(Abrir(Arquivo("terreo.dxf", dxf)), 0);
        const CLayer* terreo = Geo().Layers.Buscar("Térreo");
        ASSERT_NE(terreo, nullptr);
        ASSERT_EQ(Geo().Barras.Count(), 1);
        EXPECT_EQ(Geo().Barras.Barra(0)->Layer, terreo); // the line found its layer
    }
}

TEST_F(AbrirTeste, DxfDanificadoNaoImportaNadaEDizPorque) {
    const std::string inicio = Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + Linha(0, 0, 0, 100, 0, 0, "A");
    const struct {
        const char* caso;
        std::string conteudo;
    } casos[] = {
        {"cortado no fim", inicio + Dxf({{0, "ENDSEC"}})},
        {"cortado numa linha", inicio + "0\r\nLINE\r\n8\r\nB\r\n10\r\n"},
        {"coordenada ilegível", inicio + Dxf({{0, "LINE"}, {10, "1,5"}, {0, "ENDSEC"}, {0, "EOF"}})},
        {"código ilegível", inicio + "0\r\nLINE\r\nX\r\n5\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        v->NovoModelo();
        Barra(0, 0, 0, 0, 0, 50);
        Mensagens.Limpar();
        EXPECT_EQ(Abrir(Arquivo("ruim.dxf", caso.conteudo), 0), 2);
        EXPECT_EQ(Geo().Barras.Count(), 1);
        EXPECT_EQ(Geo().Nos.Count(), 2);
        EXPECT_EQ(Geo().Layers.Buscar("A"), nullptr);
        // A failed open, told as a project that cannot be read is.
        const std::vector<std::string> caixas = CaixasMostradas();
        ASSERT_FALSE(caixas.empty());
        EXPECT_NE(caixas.back().find("O arquivo DXF está danificado"), std::string::npos);
        EXPECT_FALSE(Mensagens.Contem("Leitura finalizada."));
    }
}

// ---- S2K --------------------------------------------------------------------------------------

std::string S2k(const std::string& unidade, const std::string& juntas, const std::string& restricoes,
                const std::string& barras) {
    std::string s = "File from a frame program\r\n\r\nSYSTEM\r\n  DOF=UX,UY,UZ,RX,RY,RZ  LENGTH=" + unidade +
                    "  FORCE=KN\r\n\r\nJOINT\r\n" + juntas + "\r\n";
    if (!restricoes.empty()) s += "RESTRAINT\r\n" + restricoes + "\r\n";
    s += "MATERIAL\r\n  NAME=STEEL  E=200\r\n\r\n";
    if (!barras.empty()) s += "FRAME\r\n" + barras; // the file ends without an empty line
    return s;
}

TEST_F(AbrirTeste, S2kConverteUnidadesETomaOsNosQueAdicionarDevolve) {
    const std::string juntas = "  7   X=1.5   Y=0   Z=0\r\n"
                               "  3   X=0   Y=0   Z=2.5\r\n"
                               "  12  X=1.5   Y=0.00002  Z=0\r\n" // joins joint 7 in centimetres
                               "  5   X=0   Y=4   Z=2.5\r\n";
    const std::string restricoes = "  ADD=7  DOF=U1,U2,U3\r\n  ADD=5 DOF=U1,U2,U3,R1,R2,R3\r\n";
    const std::string barras = "  1  J=3,5  SEC=A\r\n  2  J=7,3  SEC=A\r\n  3  J=12,5  SEC=A";

    const struct {
        const char* unidadeArquivo;
        std::int16_t unidadeModelo;
        double fator; // model units per file unit
    } casos[] = {
        {"m", UNID_CM, 100.0}, {"M", UNID_M, 1.0},   {"mm", UNID_CM, 0.1},
        {"cm", UNID_MM, 10.0}, {"FT", UNID_CM, 30.48}, {"In", UNID_M, 0.0254},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.unidadeArquivo);
        UnidadeComprimentoAtual = caso.unidadeModelo;
        EXPECT_EQ(Abrir(Arquivo("porto.s2k", S2k(caso.unidadeArquivo, juntas, restricoes, barras))), 0);
        const float f = static_cast<float>(caso.fator);
        CPonto* j7 = No(1.5f * f, 0, 0);
        CPonto* j3 = No(0, 0, 2.5f * f);
        CPonto* j5 = No(0, 4 * f, 2.5f * f);
        ASSERT_TRUE(j7 && j3 && j5);
        // Joint 12 fell on the node of joint 7, and its frame follows it there.
        EXPECT_EQ(Geo().Nos.Count(), 3);
        EXPECT_EQ(Geo().Barras.Count(), 3);
        EXPECT_TRUE(BarraEntre(j3, j5));
        EXPECT_TRUE(BarraEntre(j7, j3));
        EXPECT_TRUE(BarraEntre(j7, j5));
        const std::int32_t translacoes[6] = {1, 1, 1, 0, 0, 0}, engaste[6] = {1, 1, 1, 1, 1, 1};
        EXPECT_TRUE(std::equal(translacoes, translacoes + 6, j7->Restricoes));
        EXPECT_TRUE(std::equal(engaste, engaste + 6, j5->Restricoes));
        EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/porto.s2k");
    }
}

TEST_F(AbrirTeste, S2kSemRestricoesLeBarrasEDanificadoNaoImportaNada) {
    UnidadeComprimentoAtual = UNID_CM;
    const std::string juntas = "  1 X=0 Y=0 Z=0\r\n  2 X=100 Y=0 Z=0\r\n";
    EXPECT_EQ(Abrir(Arquivo("a.s2k", S2k("cm", juntas, "", "  1 J=1,2\r\n"))), 0);
    EXPECT_EQ(Geo().Barras.Count(), 1);

    const struct {
        const char* caso;
        std::string conteudo;
    } casos[] = {
        {"junta desconhecida", S2k("cm", juntas, "", "  1 J=1,9\r\n")},
        {"restrição desconhecida", S2k("cm", juntas, "  ADD=4 DOF=U1\r\n", "  1 J=1,2\r\n")},
        {"junta sem Z", S2k("cm", "  1 X=0 Y=0\r\n", "", "")},
        {"sem JOINT", "SYSTEM\r\n LENGTH=m\r\n\r\nFRAME\r\n 1 J=1,2\r\n"},
        {"sem SYSTEM", "JOINT\r\n 1 X=0 Y=0 Z=0\r\n"},
        // A unit the reader does not know would bring the structure in at a scale nobody chose.
        {"unidade desconhecida", S2k("yd", juntas, "", "  1 J=1,2\r\n")},
        {"unidade emendada", S2k("mx", juntas, "", "  1 J=1,2\r\n")},
        // Finite in the file, infinite in the model's units: never saved as "inf".
        {"infinita após a conversão", S2k("m", "  1 X=1e307 Y=0 Z=0\r\n" + juntas, "", "")},
        {"grande demais para o modelo", S2k("cm", "  1 X=0 Y=1e39 Z=0\r\n", "", "")},
        {"número além do double", S2k("cm", "  1 X=0 Y=0 Z=1e400\r\n", "", "")},
        {"linha de 160 KB", S2k("cm", "  1 X=" + std::string(160000, '1') + " Y=0 Z=0\r\n", "", "")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        v->NovoModelo();
        Barra(0, 0, 0, 0, 0, 50);
        Mensagens.Limpar();
        EXPECT_EQ(Abrir(Arquivo("ruim.s2k", caso.conteudo), 0), 2);
        EXPECT_EQ(Geo().Nos.Count(), 2);
        EXPECT_EQ(Geo().Barras.Count(), 1);
        const std::vector<std::string> caixas = CaixasMostradas();
        ASSERT_FALSE(caixas.empty());
        EXPECT_NE(caixas.back().find("O arquivo S2K está danificado"), std::string::npos);
    }
}

// ---- Macros -----------------------------------------------------------------------------------

TEST_F(AbrirTeste, MacroExecutaCadaLinhaInteiraOuNenhuma) {
    std::vector<std::string> executados;
    v->ComandosAdicionais = [&](const std::string& texto, int origem) {
        EXPECT_EQ(origem, plat::OrigemTeclado);
        executados.push_back(texto);
        return 1;
    };
    EXPECT_EQ(Abrir(Arquivo("passos.mcr", "PRIMEIRO\r\nSEGUNDO\n\r\nULTIMO_SEM_FIM_DE_LINHA"), 0), 0);
    EXPECT_EQ(executados, (std::vector<std::string>{"PRIMEIRO", "SEGUNDO", "ULTIMO_SEM_FIM_DE_LINHA"}));
    EXPECT_TRUE(v->Ocioso());

    // A macro in UTF-8 is read as UTF-8; one that is not UTF-8 as Windows-1252. A line it
    // refuses (a character the code page lacks, a NUL, the UTF-8 mark past the file's start, a
    // command of more than 255 characters) runs no line of the macro, and says which it is.
    const std::string caracteres = " do macro contém caracteres que o programa não pode usar: nenhuma linha do "
                                   "macro foi executada.";
    const struct {
        std::string Conteudo;
        std::vector<std::string> Executados;
        std::string Recusa; // "" when it runs
    } casos[] = {
        {plat::AnsiParaUtf8("saveas cópia.bw3\r\n") + "ULTIMO", {"saveas cópia.bw3", "ULTIMO"}, ""},
        {"saveas cópia.bw3\r\nULTIMO", {"saveas cópia.bw3", "ULTIMO"}, ""},
        // An editor's UTF-8 mark before the first line is no part of it.
        {"\xEF\xBB\xBF" + plat::AnsiParaUtf8("saveas cópia.bw3\r\n") + "ULTIMO",
         {"saveas cópia.bw3", "ULTIMO"}, ""},
        {"\xEF\xBB\xBFPRIMEIRO\r\nULTIMO", {"PRIMEIRO", "ULTIMO"}, ""},
        {"\xEF\xBB\xBFPRIMEIRO\nULTIMO\n", {"PRIMEIRO", "ULTIMO"}, ""},
        {"\xEF\xBB\xBF", {}, ""},
        {plat::AnsiParaUtf8("saveas cópia.bw3\r\n") + "saveas \xCE\xB1\xCE\xB2.bw3\r\nULTIMO", {},
         "A linha 2" + caracteres},
        // Anywhere else the mark is a character no command holds.
        {"PRIMEIRO\r\n\xEF\xBB\xBFULTIMO", {}, "A linha 2" + caracteres},
        {std::string("PRIMEIRO\r\nSEGUNDO\r\nTER\0CEIRO", 28), {}, "A linha 3" + caracteres},
        {std::string("\xFF\xFEP\0R\0\r\0\n\0", 10), {}, "A linha 1" + caracteres},
        {"PRIMEIRO\r\nSEGUNDO\n" + std::string(300, 'A') + "\r\n\r\nULTIMO", {},
         "A linha 3 do macro tem mais de 255 caracteres: nenhuma linha do macro foi executada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Conteudo);
        executados.clear();
        ui.LimparMostrados();
        EXPECT_EQ(Abrir(Arquivo("acentos.mcr", c.Conteudo), 0), c.Recusa.empty() ? 0 : 2);
        EXPECT_EQ(executados, c.Executados);
        if (!c.Recusa.empty()) {
            EXPECT_EQ(CaixasMostradas(), std::vector<std::string>{c.Recusa});
        }
        EXPECT_TRUE(v->Ocioso());
    }

    // A file that a line opens and that is not read stops the macro there: the lines after it
    // were meant for its model.
    executados.clear();
    ui.LimparMostrados();
    v->ComandosAdicionais = [&](const std::string& texto, int) {
        executados.push_back(texto);
        if (texto == "ABRIR") {
            std::string nada = raiz + "/nada.bw3";
            v->AbrirArquivo(nada, 1);
        }
        return 1;
    };
    EXPECT_EQ(Abrir(Arquivo("abre.mcr", "PRIMEIRO\r\nABRIR\r\nERASE\r\nsave\r\n"), 0), 2);
    EXPECT_EQ(executados, (std::vector<std::string>{"PRIMEIRO", "ABRIR"}));
    EXPECT_EQ(CaixasMostradas(),
              (std::vector<std::string>{"Este arquivo não existe",
                                        "O arquivo aberto na linha 2 do macro não foi lido: as linhas seguintes do "
                                        "macro não foram executadas."}));
}

// ---- Import plug-ins --------------------------------------------------------------------------

TEST_F(AbrirTeste, PluginDeImportacaoPelaExtensao) {
    const fs::path modulo = fs::path(QM_BIN_DIR) / "imp_txt.so";
    ASSERT_TRUE(fs::exists(modulo)) << modulo;
    fs::copy_file(modulo, programa + "imp_txt.so");
    // A plug-in for "dxf" takes the drawings from the built-in importer.
    fs::copy_file(modulo, programa + "imp_dxf.so");
    const std::string barras = "# duas barras\n0 0 0 100 0 0 Pilares\n100 0 0 100 100 0\nlixo\n";

    EXPECT_EQ(Abrir(Arquivo("Galpão.TXT", barras)), 0);
    EXPECT_EQ(Geo().Barras.Count(), 2) << ::testing::PrintToString(CaixasMostradas());
    ASSERT_TRUE(Geo().Layers.Buscar("Pilares"));
    EXPECT_EQ(BarraEntre(No(0, 0, 0), No(100, 0, 0))->Layer, Geo().Layers.Buscar("Pilares"));
    EXPECT_TRUE(Mensagens.Contem("imp_txt: 2 barras, 1 linhas ignoradas, unidade 1"));
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/Galpão.bw3");
    EXPECT_TRUE(fs::is_directory(WorkSpace()));

    Mensagens.Limpar();
    EXPECT_EQ(Abrir(Arquivo("planta.dxf", barras)), 0);
    EXPECT_EQ(Geo().Barras.Count(), 2);
    EXPECT_FALSE(Mensagens.Contem("Lendo arquivo DXF."));
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/planta.bw3");

    // An extension that is not a plain name never names a library: the file is read as a
    // project (and refused as one).
    fs::copy_file(modulo, programa + "imp_t-t.so");
    EXPECT_EQ(Abrir(Arquivo("x.t-t", barras)), 2);
    EXPECT_EQ(Geo().Barras.Count(), 0);
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/x_novo.bw3");

    // A library without the import entry is reported, and the file is read as without one.
    const fs::path outra = fs::path(QM_BIN_DIR) / "exemplo.so";
    ASSERT_TRUE(fs::exists(outra)) << outra;
    fs::copy_file(outra, programa + "imp_s2k.so");
    Mensagens.Limpar();
    EXPECT_EQ(Abrir(Arquivo("p.s2k", "SYSTEM\r\nLENGTH=m\r\n\r\nJOINT\r\n 1 X=1 Y=0 Z=0\r\n 2 X=2 Y=0 "
                                     "Z=0\r\n\r\nFRAME\r\n 1 J=1,2\r\n")),
              0);
    EXPECT_TRUE(Mensagens.Contem("Não foi possível carregar o módulo de importação imp_s2k.so."));
    EXPECT_TRUE(BarraEntre(No(100, 0, 0), No(200, 0, 0)));
}

TEST_F(AbrirTeste, DxfVaiAoPluginKadrinoQuandoEleEstaAoLadoDoPrograma) {
    const fs::path exemplo = fs::path(QM_BIN_DIR) / "exemplo.so";
    ASSERT_TRUE(fs::exists(exemplo)) << exemplo;
    fs::copy_file(exemplo, programa + "kadrino.so");
    const std::string dxf =
        Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + Linha(0, 0, 0, 100, 0, 0) + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
    EXPECT_EQ(Abrir(Arquivo("k.dxf", dxf)), 0);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: Estado 0, Passo 0"));
    EXPECT_FALSE(Mensagens.Contem("Lendo arquivo DXF."));
    EXPECT_EQ(Geo().Barras.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

// ---- Saving and the DXF export ----------------------------------------------------------------

TEST_F(AbrirTeste, SalvarComoProjetoOuDesenho) {
    Barra(0, 0, 0, 100, 0, 0);
    v->Modelo->NomeArquivo = raiz + "/obra.bw3";
    v->DefinirAlterado(true);

    // A drawing is no save: name and modified flag stay, also when the options are cancelled.
    // `gravado` tells the caller whether the file was written.
    bool gravado = true;
    ui.ResponderConfirmacao(false);
    EXPECT_EQ(v->SalvarComo(raiz + "/obra.dxf", &gravado), 0);
    EXPECT_FALSE(fs::exists(raiz + "/obra.dxf"));
    EXPECT_FALSE(gravado);
    ResponderOpcoes(false, false, false, false, false);
    EXPECT_EQ(v->SalvarComo(raiz + "/Obra.DXF", &gravado), 0);
    EXPECT_TRUE(fs::exists(raiz + "/Obra.DXF"));
    EXPECT_TRUE(gravado);
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/obra.bw3");
    EXPECT_TRUE(v->Alterado());

    // A drawing that cannot be written is reported and leaves nothing behind.
    ResponderOpcoes(false, false, false, false, false);
    v->SalvarComo(raiz + "/nao/existe.dxf", &gravado);
    EXPECT_EQ(CaixasMostradas().back(), "Não foi possível criar o arquivo " + raiz + "/nao/existe.dxf");
    EXPECT_FALSE(gravado);

    // Any other name is a project with the extension ".bw3".
    EXPECT_EQ(v->SalvarComo(raiz + "/copia.txt", &gravado), 0);
    EXPECT_TRUE(gravado);
    EXPECT_TRUE(fs::exists(raiz + "/copia.bw3"));
    EXPECT_EQ(v->Modelo->NomeArquivo, raiz + "/copia.bw3");
    EXPECT_FALSE(v->Alterado());
}

TEST_F(AbrirTeste, DesenhoQueNaoCabeNoDiscoNaoDeixaArquivoPelaMetade) {
    for (int i = 0; i < 40; ++i)
        Barra(0, 0, 100.0f * i, 100, 0, 100.0f * i);
    const std::string arquivo = raiz + "/cheio.dxf";
    Gravar(arquivo, "desenho anterior");
    // The disk fills up while the drawing is written: a file-size limit in a child process.
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The signal stays as the program sets it.
        const rlimit limite{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limite);
        ResponderOpcoes(true, true, true, true, true);
        v->SalvarComo(arquivo);
        const auto caixas = CaixasMostradas();
        std::_Exit(caixas.size() == 1 && caixas[0] == "Não foi possível gravar o arquivo " + arquivo ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(Ler(arquivo), "desenho anterior");
    int arquivos = 0;
    for (const auto& e : fs::directory_iterator(raiz))
        arquivos += e.is_regular_file() && e.path().filename() != "opcoes_dxf.cfg";
    EXPECT_EQ(arquivos, 1); // no temporary file left behind
}

TEST_F(AbrirTeste, DxfExportadoComCadaOpcao) {
    CListaLayer& l = Geo().Layers;
    CLayer* pilares = l.Adicionar("Pilares 1");
    pilares->Cor = 0x0000FF; // red
    const int horizontalY = Barra(0, 0, 0, 0, 500, 0);
    const int horizontalX = Barra(0, 0, 0, 500, 0, 0);
    const int vertical = Barra(0, 0, 0, 0, 0, 300);
    Geo().Barras.Barra(vertical)->Layer = pilares;
    auto perfil = [&](int barra, const char* nome, float razao) {
        S_DadosDimensionamento& d = *Geo().Barras.Barra(barra)->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", nome);
        d.MascaraRazoes = razao > 0 ? 1 : 0;
        d.Razoes[0] = razao;
    };
    perfil(horizontalY, "W 200x15", 0.857f);
    perfil(horizontalX, "W 200x15", 0);
    perfil(vertical, "W 250x25", 0);
    const std::string arquivo = raiz + "/d.dxf";
    const auto exportar = [&](bool layers, bool nos, bool barras, bool perfis, bool perc) {
        ResponderOpcoes(layers, nos, barras, perfis, perc, "12.5");
        v->SalvarComo(arquivo);
        return Ler(arquivo);
    };

    // Everything off: six sections, an empty table section, one line per bar on "Barras".
    std::string s = exportar(false, false, false, false, false);
    EXPECT_EQ(s.substr(0, 23), " 0\r\nSECTION\r\n 2\r\nHEADER");
    EXPECT_NE(s.find(" 0\r\nSECTION\r\n 2\r\nTABLES\r\n 0\r\nENDSEC\r\n"), std::string::npos);
    for (const char* secao : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
        EXPECT_NE(s.find(std::string("SECTION\r\n 2\r\n") + secao + "\r\n"), std::string::npos) << secao;
    EXPECT_NE(s.find(" 0\r\nLINE\r\n 8\r\nBarras\r\n 10\r\n0.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n"
                     " 11\r\n0.000000\r\n 21\r\n500.000000\r\n 31\r\n0.000000\r\n"),
              std::string::npos);
    EXPECT_EQ(s.find("TEXT"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 9), "\r\n 0\r\nEOF");

    // Layers: the model's layers with their nearest colour numbers, then "Nós".
    s = exportar(true, false, false, false, false);
    EXPECT_NE(
        s.find(
            "  0\r\nTABLE\r\n  2\r\nLAYER\r\n  0\r\nLAYER\r\n  2\r\n0\r\n 70\r\n     0\r\n 62\r\n     7\r\n"
            "  6\r\nCONTINUOUS\r\n  0\r\nLAYER\r\n  2\r\nPilares_1\r\n 70\r\n     0\r\n 62\r\n     1\r\n"
            "  6\r\nCONTINUOUS\r\n  0\r\nLAYER\r\n  2\r\nNós\r\n 70\r\n     0\r\n 62\r\n     7\r\n"
            "  6\r\nCONTINUOUS\r\n  0\r\nENDTAB\r\n"),
        std::string::npos);
    EXPECT_NE(s.find(" 0\r\nLINE\r\n 8\r\nPilares_1\r\n"), std::string::npos);

    // Labels: bar number on top, ratio and profile below, turned along the bar in plan.
    s = exportar(false, true, true, true, true);
    const std::string rotuloY =
        "  0\r\nTEXT\r\n  8\r\nBarras\r\n  6\r\nCONTINUOUS\r\n 10\r\n0.000000\r\n 20\r\n250.000000\r\n"
        " 30\r\n0.000000\r\n 40\r\n12.500000\r\n  1\r\n86 / W 200x15\r\n 50\r\n90.000000\r\n"
        " 72\r\n1\r\n 73\r\n1\r\n 11\r\n0.000000\r\n 21\r\n250.000000\r\n 31\r\n0.000000\r\n";
    EXPECT_NE(s.find(rotuloY), std::string::npos);
    EXPECT_NE(s.find("  1\r\n1\r\n 50\r\n90.000000\r\n 72\r\n1\r\n 73\r\n3\r\n"), std::string::npos);
    EXPECT_NE(s.find("  1\r\n? / W 200x15\r\n 72\r\n1\r\n 73\r\n1\r\n"), std::string::npos); // along x: no 50
    EXPECT_NE(s.find("  1\r\n? / W 250x25\r\n 72\r\n1\r\n"), std::string::npos); // vertical: no 50
    EXPECT_NE(s.find("  8\r\nNós\r\n"), std::string::npos);
    EXPECT_NE(s.find("  1\r\n4\r\n 72\r\n1\r\n 73\r\n2\r\n"), std::string::npos); // fourth node, middle

    s = exportar(false, false, false, true, false);
    EXPECT_NE(s.find("  1\r\nW 200x15\r\n"), std::string::npos);
    EXPECT_EQ(s.find("?"), std::string::npos);
}

TEST_F(AbrirTeste, DxfExportadoVoltaComBarrasLayersECores) {
    CLayer* vigas = Geo().Layers.Adicionar("Vigas");
    vigas->Cor = 0xFF0000; // blue
    Barra(0, 0, 0, 0, 0, 300);
    const int viga = Barra(0, 0, 300, 600, 0, 300);
    Geo().Barras.Barra(viga)->Layer = vigas;
    ResponderOpcoes(true, true, true, true, true);
    v->SalvarComo(raiz + "/ida.dxf");

    v->NovoModelo();
    EXPECT_EQ(Abrir(raiz + "/ida.dxf"), 0);
    ASSERT_EQ(Geo().Barras.Count(), 2);
    ASSERT_TRUE(Geo().Layers.Buscar("Vigas"));
    EXPECT_EQ(Geo().Layers.Buscar("Vigas")->Cor, 0xFF0000);
    EXPECT_EQ(BarraEntre(No(0, 0, 300), No(600, 0, 300))->Layer, Geo().Layers.Buscar("Vigas"));
    EXPECT_EQ(BarraEntre(No(0, 0, 0), No(0, 0, 300))->Layer, Geo().Layers.Layer(0));
}

TEST(DxfExportFuncoes, IndiceDaCorRotacaoENomeValido) {
    const struct {
        std::int32_t cor;
        int indice;
    } cores[] = {{0x000000, 7}, {0xFFFFFF, 7}, {0x0000FF, 1}, {0x00FF00, 3},
                 {0xFF0000, 5}, {0x7F7F7F, 8}, {0x0101FE, 1}, {0x2F302F, 250}};
    for (const auto& c : cores)
        EXPECT_EQ(CDxfExport::IndiceDaCor(c.cor), c.indice) << std::hex << c.cor;
    EXPECT_DOUBLE_EQ(CDxfExport::Rotacao(0, 0), 0);
    EXPECT_NEAR(CDxfExport::Rotacao(0, 5), 90, 1e-4);
    EXPECT_NEAR(CDxfExport::Rotacao(-1, 0), 180, 1e-4);
    EXPECT_NEAR(CDxfExport::Rotacao(0, -5), 270, 1e-4);
    EXPECT_NEAR(CDxfExport::Rotacao(1, -1), 315, 1e-4);
    EXPECT_EQ(CDxfExport::NomeValido("Pilares 1\tà"), "Pilares_1_à");
    EXPECT_EQ(CDxfExport::NomeValido(std::string(200, 'x')).size(), 127u);
}

// ---- The options dialog and its file ----------------------------------------------------------

TEST_F(AbrirTeste, OpcoesDxfPadraoGravadasEOferecidasDeNovo) {
    const std::string cfg = raiz + "/opcoes_dxf.cfg";
    {
        TFrm_DxfExport f;
        EXPECT_EQ(f.windowTitle(), "DXF");
        EXPECT_TRUE(f.cbLayer->isChecked());
        EXPECT_FALSE(f.cbNos->isChecked() || f.cbBarras->isChecked() || f.cbPerfis->isChecked() ||
                     f.cbPerc->isChecked());
        EXPECT_EQ(f.edTextSize->text(), "20");
        EXPECT_TRUE(f.btOK->isDefault());

        // Not a number: refused, the dialog stays open and nothing is written.
        f.edTextSize->setText("abc");
        f.setResult(-1);
        f.btOKClick();
        EXPECT_EQ(f.result(), -1);
        EXPECT_EQ(CaixasMostradas().back(), "'abc' is not a valid floating point value");
        EXPECT_FALSE(fs::exists(cfg));

        f.cbLayer->setChecked(false);
        f.cbPerc->setChecked(true);
        f.edTextSize->setText("7.125");
        f.btOKClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    plat::ArquivoIni ini(cfg);
    EXPECT_EQ(ini.LerTexto("DxfExport", "Layer"), "0");
    EXPECT_EQ(ini.LerTexto("DxfExport", "Perc"), "1");
    EXPECT_EQ(ini.LerTexto("DxfExport", "Nos"), "0");
    EXPECT_EQ(ini.LerTexto("DxfExport", "Text"), "7.125");
    TFrm_DxfExport g;
    EXPECT_FALSE(g.cbLayer->isChecked());
    EXPECT_TRUE(g.cbPerc->isChecked());
    EXPECT_EQ(g.edTextSize->text(), "7.13"); // shown as "0.##"

    // Batch runs take the dialog's defaults: the options from the file.
    Barra(0, 0, 0, 100, 0, 0);
    v->SalvarComo(raiz + "/lote.dxf");
    const std::string s = Ler(raiz + "/lote.dxf");
    EXPECT_NE(s.find("  1\r\n? \r\n"), std::string::npos);
    EXPECT_NE(s.find(" 40\r\n7.130000\r\n"), std::string::npos); // as the dialog shows it
}

// ---- An outside DXF library -------------------------------------------------------------------

TEST_F(AbrirTeste, DxfExportadoLidoEAuditadoPorOutroPrograma) {
    CLayer* pilares = Geo().Layers.Adicionar("Pilares 1");
    pilares->Cor = 0x00FF00;
    Geo().Layers.Adicionar("Vigas")->Cor = 0xFF0000;
    const int p = Barra(0, 0, 0, 0, 0, 300);
    Geo().Barras.Barra(p)->Layer = pilares;
    Barra(0, 0, 300, 500, 0, 300);
    const int viga = Barra(500, 0, 300, 500, 400, 300);
    Geo().Barras.Barra(viga)->Layer = Geo().Layers.Buscar("Vigas");
    ResponderOpcoes(true, true, true, true, true);
    const std::string arquivo = raiz + "/auditar.dxf";
    v->SalvarComo(arquivo);

    std::string saida;
    ASSERT_EQ(Cliente("verificar", arquivo, saida), 0) << saida;
    EXPECT_EQ(saida.find("ERRO"), std::string::npos) << saida;
    EXPECT_NE(saida.find("LINES 3\n"), std::string::npos) << saida;
    // Per bar its number and its label; per node its number.
    EXPECT_NE(saida.find("TEXTS 10\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("LINE Pilares_1 0.000 0.000 0.000 0.000 0.000 300.000\n"), std::string::npos)
        << saida;
    EXPECT_NE(saida.find("TEXT Vigas 3 20.000 90.000\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("LAYER Pilares_1 3\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("LAYER N\xC3\xB3s 7\n"), std::string::npos) << saida;
}

TEST_F(AbrirTeste, DxfDeOutroProgramaImportado) {
    const std::string arquivo = raiz + "/outro.dxf";
    std::string saida;
    ASSERT_EQ(Cliente("gerar", arquivo, saida), 0) << saida;
    EXPECT_EQ(Abrir(arquivo), 0);

    // Four lines, the polyline skipped; the end at z = 300.004 joins the node at z = 300.
    EXPECT_EQ(Geo().Barras.Count(), 4);
    EXPECT_EQ(Geo().Nos.Count(), 5);
    CLayer* pilares = Geo().Layers.Buscar("Pilares");
    CLayer* vigas = Geo().Layers.Buscar("Vigas");
    ASSERT_TRUE(pilares && vigas);
    EXPECT_EQ(pilares->Cor, 0x0000FF);
    EXPECT_EQ(vigas->Cor, 0xFF0000);
    EXPECT_EQ(BarraEntre(No(0, 0, 0), No(0, 0, 300))->Layer, pilares);
    EXPECT_EQ(BarraEntre(No(500, 0, 0), No(500, 0, 300))->Layer, pilares);
    EXPECT_EQ(BarraEntre(No(0, 0, 300), No(500, 0, 300))->Layer, vigas);
    EXPECT_EQ(BarraEntre(No(0, 0, 300), No(250, 0, 450))->Layer, Geo().Layers.Layer(0));
    EXPECT_EQ(No(100, 100, 0), nullptr);
}

} // namespace
