// Project file: saving and opening a whole model, older files, newer files, damaged files,
// failed writes, embedded work files and blocks whose owners come later.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "Arquivos.h"
#include "C_Carga.h"
#include "C_NativeIO.h"
#include "DiscoCheio.h"
#include "Gfx3DTeste.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

// Paths in tests are Windows-1252 texts too: files go through the platform's helpers.
std::string LerArquivo(const std::string& caminho) {
    std::string conteudo;
    plat::LerArquivoInteiro(caminho, conteudo);
    return conteudo;
}

void GravarArquivo(const std::string& caminho, const std::string& conteudo) {
    ASSERT_TRUE(plat::GravarArquivoInteiro(caminho, conteudo)) << caminho;
}

// The items that `escrever` writes, in the text form, without the stream's magic, banner and
// end of file: a block to splice into a project file.
std::string Itens(const std::string& pasta, const std::function<void(CNativeOut&)>& escrever) {
    const std::string caminho = pasta + "/itens.tmp";
    {
        CNativeOut s(caminho);
        s.VersaoArquivo = 44;
        escrever(s);
        s.FinalizarArquivo();
        EXPECT_TRUE(s.Fechar());
    }
    std::string texto = LerArquivo(caminho);
    fs::remove(caminho);
    const std::size_t inicio = texto.find("\r\n", texto.find("\r\n") + 2) + 2;
    const std::size_t fim = texto.rfind("255\r\nEOF\r\n");
    return texto.substr(inicio, fim - inicio);
}

// Replaces the top-level block `nome`, from its begin item to its end item, by `novo`.
std::string SubstituirBloco(const std::string& arquivo, const std::string& nome, const std::string& novo) {
    const std::size_t inicio = arquivo.find("\r\n5\r\n" + nome + "\r\n");
    EXPECT_NE(inicio, std::string::npos) << nome;
    const std::string fimBloco = "7\r\nENDBLK\r\n";
    const std::size_t fim = arquivo.find(fimBloco, inicio) + fimBloco.size();
    return arquivo.substr(0, inicio + 2) + novo + arquivo.substr(fim);
}

// The text with the first occurrence of `de` replaced by `para`.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
    const std::size_t pos = texto.find(de);
    EXPECT_NE(pos, std::string::npos) << de;
    if (pos != std::string::npos) texto.replace(pos, de.size(), para);
    return texto;
}

std::vector<std::string> Mensagens(const plat::UiRoteiro& ui) {
    std::vector<std::string> textos;
    for (const auto& t : ui.Mostrados())
        textos.push_back(t.texto);
    return textos;
}

const char* const MensagemErro =
    "Durante a leitura do arquivo foi encontrado um erro. Por favor entre em contato com "
    "o suporte enviando uma copia desde arquivo.";
const char* const MensagemVersaoNova =
    "Este arquivo foi gerado em uma versão mais atual então não pode ser aberto em versões antigas. \n"
    "Antes de tentar abrir o arquivo novamente atualize este programa.";

class ProjetoTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        unidades_[0] = UnidadeComprimentoAtual;
        unidades_[1] = UnidadeForcaAtual;
    }
    void TearDown() override {
        UnidadeComprimentoAtual = unidades_[0];
        UnidadeForcaAtual = unidades_[1];
        Gfx3DTeste::TearDown();
    }
    std::string Caminho(const std::string& nome) const { return raiz + "/" + nome; }

    // A model with every kind of entity, load, combination and option.
    static void MontarModelo(CGfx3D& v) {
        CModelo& m = *v.Modelo;
        CGeometria& g = m.Geometria;
        CCarregamentos& c = m.Carregamentos;
        UnidadeComprimentoAtual = UNID_M;
        UnidadeForcaAtual = UNID_KN;

        CLayer* estrutura = g.Layers.Adicionar("Estrutura");
        estrutura->Cor = 0x0000FF00;
        estrutura->TipoLinha = 2;
        CLayer* oculto = g.Layers.Adicionar("Oculto");
        oculto->Visivel = false;

        CLinha* pilar = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 3));
        CLinha* viga = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(0, 0, 3, 5, 0, 3));
        CLinha* tirante = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(5, 0, 3, 5, 0, 0));
        viga->Layer = estrutura;
        viga->Tipo = 1;
        viga->Liberacoes[4] = true;
        viga->IdVigaMista = 7;
        viga->IdCombinada = 3;
        viga->DeltaT = 12.5f;
        tirante->Visivel = false;
        tirante->Layer = oculto;
        tirante->IdCombinada = 3;
        pilar->IdCombinada = 1;
        std::strcpy(viga->Dimensionamento->Perfil, "W 200 x 15.0");

        CPonto* base = g.Nos.No(pilar->NoInicial->Numero);
        for (int i = 0; i < 6; ++i)
            base->Restricoes[i] = 1;
        base->Molas[2] = 150.0f;
        viga->NoFinal->TravamentoLateral = true;

        g.Eixos.AdicionarEixo(5, 0, 0, 0);
        g.Eixos.AdicionarEixo(6, 0, 5, 0);

        auto* vista = new CVista2(true);
        vista->Nome = "Frontal";
        vista->Fator = 2.5f;
        vista->Barras = {viga->Id, pilar->Id};
        vista->Numero = g.Vistas.Add(vista);

        CGrupo* grupo = m.Grupos.Adicionar("Vigas principais");
        viga->IdGrupo = grupo->Id;
        CPilar1* coluna = m.Pilares.Adicionar("P1");
        coluna->AdicionarNo(pilar->NoInicial->Id);
        coluna->AdicionarNo(pilar->NoFinal->Id);
        coluna->DirecaoB1B2 = 1;
        m.Pilares.Adicionar("P2")->AdicionarNo(tirante->NoFinal->Id);

        c.RenomearEstado(0, "Permanente");
        c.AdicionarEstado("Vento 0°");
        c.AdicionarEstado("Peso-Próprio");
        c.TravarEstado("Peso-Próprio");
        m.NomeEstadoPesoProprio = "Peso-Próprio";
        m.Opcoes.AtualizarPesoProprio = true;

        auto* cc = new CCConcentrada(viga->NoFinal);
        cc->Estado = 1;
        cc->F[0] = 2.5f;
        cc->M[2] = -1.25f;
        c.Concentradas.Add(cc);
        c.Distribuidas.AdicionarForca(-3.0, -5.0, EIXO_GRAVIDADE, 4, 0, viga);
        c.Distribuidas.AdicionarForca(1.5, 1.5, EIXO_LOCAL_Y, 1, 1, pilar);
        c.SetEstadoAtual(1);
        c.Distribuidas.AdicionarMomento(0.75, viga, true);

        S_Combinacao* k = m.AdicionarCombinacao("ELU 1 - combinação normal");
        k->Ativo[0] = true;
        k->Gama[0] = 1.4f;
        k->Ativo[1] = true;
        k->Gama[1] = 1.4f;
        k->Psi0[1] = 0.6f;
        k->Psi12[1] = 0.3f;
        k->SegundaOrdem = true;
        k->Travada = 1;
        k->ValorAdicional = 5;
        S_Combinacao* nl = m.AdicionarCombinacao("ELU 1_NL");
        nl->GeradaSegundaOrdem = true;
        nl->OpcaoAdicional = false;

        S_OpcoesModelo& o = m.Opcoes;
        o.EstadoTemperatura = 1;
        o.EfeitoTemperatura = true;
        o.DeltaTTemperatura = 15.0f;
        o.BetaTemperatura = 0.00001f;
        o.Reservado1 = 10;
        o.Reservado2 = 1;
        o.MaxCiclos = 25;
        o.ToleranciaConvergencia = 0.005f;
        o.AnguloFolgaCombinadas = 12.5f;
        o.FatorRigidez = 0.7f;
        o.AplicarFatorRigidez = 1;
        o.B1B2MinDesl = 2.5f;
        o.AnaliseSegundaOrdem = 1;
        o.ApenasCabos = 1;
        m.Analisado = true;
        m.Analisado2Ordem = true;
        std::strcpy(m.Cliente, "Construtora Ação");
        std::strcpy(m.Obra, "Galpão");
        std::strcpy(m.Trabalho, "Cobertura");
        std::strcpy(m.Responsavel, "Eng. Responsável");
        m.PressaoDinamica = 0.85;
        for (int i = 0; i < 200; ++i)
            m.DadosPavimento.push_back(static_cast<std::uint8_t>(i * 7));

        S_DadosGeracao& d = g.DadosGeracao;
        for (int i = 0; i < 9; ++i)
            d.Valores[i] = 0.5 * i + 0.125;
        d.Inteiro1 = 4;
        d.Valor10 = -7.75;
        d.Marca1 = 1;
        d.Inteiro2 = 8;
        g.ListaGeracao1 = {1, -2, 300000};
        d.Marca2 = 1;
        d.Inteiro3 = 11;
        d.Inteiro4 = -12;

        for (int id : {7, 9}) { // no bar belongs to beam 9
            CVM& vm = *g.Barras.VigasMistas.emplace_back(std::make_unique<CVM>(id));
            vm.Bloqueada = 0;
            S_DadosVigaMista& d = *vm.Dados;
            float* valores[15] = {&d.MySd, &d.VzSd, &d.Vao, &d.mrd, &d.vrd, &d.itra, &d.itrd, &d.pesoT,
                                  &d.pesoC, &d.iconec, &d.nconec, &d.Ix, &d.Iy, &d.ValorEdit18, &d.ValorEdit22};
            for (int i = 0; i < 15; ++i)
                *valores[i] = 1.5f * (i + 1);
            CopiarCampoTexto(d.perfil, "VS 300 x 40");
            CopiarCampoTexto(d.conector, "Stud bolt 19 mm");
            CopiarCampoTexto(d.Aco, "ASTM A572 Gr.50");
            d.Analisado = 1;
            vm.Arquivo = {'[', 'V', 'a', 'l', 'o', 'r', 'e', 's', ']', '\r', '\n'};
        }

        // The marks the lists keep (nodes and layers in use, a distributed load's bar in its
        // Aux), as every read leaves them.
        g.RemoverNosSoltos();
        for (int i = 0; i < c.Distribuidas.Count(); ++i)
            c.Distribuidas.Carga(i)->Aux = c.Distribuidas.Carga(i)->Barra->Numero;
    }

    std::int16_t unidades_[2] = {};
};

} // namespace

TEST_F(ProjetoTeste, ModeloCompletoVoltaIgualAoAbrir) {
    CGfx3D origem(nullptr);
    MontarModelo(origem);
    fs::create_directories(WorkSpace());
    GravarArquivo(WorkSpace() + "anale.al1", "primeiro");
    GravarArquivo(WorkSpace() + "anale.al2", std::string(130, '\x01'));
    GravarArquivo(WorkSpace() + "anale.al4", "depois de um buraco: não vai");
    GravarArquivo(WorkSpace() + "anale.res", "resultados");

    const std::string arquivo = Caminho("Galpão.bw3");
    ASSERT_TRUE(origem.SalvarNativo(arquivo));
    EXPECT_EQ(origem.Modificado, 0);
    EXPECT_EQ(origem.Modelo->NomeArquivo, arquivo);
    EXPECT_FALSE(plat::ArquivoExiste(Caminho("Galpão.save")));
    const std::string salvo = LerArquivo(arquivo);
    ASSERT_EQ(salvo.substr(0, 4), "TEXT");
    // Only the composite beam that a bar belongs to is written.
    EXPECT_NE(salvo.find("VigaMista\r\n2\r\n2\r\n2\r\n1\r\n"), std::string::npos);

    for (const char* nome : {"anale.al1", "anale.al2", "anale.al4", "anale.res"})
        fs::remove(WorkSpace() + nome);

    CGfx3D aberto(nullptr);
    aberto.Modelo->Opcoes.EfeitoTemperatura = true; // as the settings file gives it
    ASSERT_TRUE(aberto.LerNativo(arquivo, true)) << ::testing::PrintToString(Mensagens(ui));
    EXPECT_TRUE(ui.Mostrados().empty());

    const CModelo& m = *aberto.Modelo;
    const CGeometria& g = m.Geometria;
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_M);
    EXPECT_EQ(UnidadeForcaAtual, UNID_KN);
    EXPECT_FALSE(m.Analisado);
    EXPECT_FALSE(m.Analisado2Ordem);
    EXPECT_EQ(g.Nos.Count(), 4);
    EXPECT_EQ(g.Barras.Count(), 3);
    ASSERT_EQ(g.Layers.Count(), 3);
    EXPECT_EQ(g.Layers.Layer(0)->Nome, "0");
    EXPECT_EQ(g.Layers.Layer(1)->Cor, 0x0000FF00);
    EXPECT_EQ(g.Barras.Barra(1)->Layer, g.Layers.Layer(1));
    EXPECT_EQ(g.Barras.Barra(1)->Marca, -1); // unmarked: drawn by type and layer at once
    EXPECT_FALSE(g.Barras.Barra(2)->Visivel);
    EXPECT_EQ(g.Eixos.Count(), 2);
    ASSERT_EQ(g.Vistas.Count(), 1);
    EXPECT_EQ(g.Vistas.Vista(0)->Nome, "Frontal");
    EXPECT_EQ(g.Vistas.Vista(0)->Barras, origem.Modelo->Geometria.Vistas.Vista(0)->Barras);
    EXPECT_EQ(g.Barras.Combinadas, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(m.Grupos.Count(), 1);
    ASSERT_EQ(m.Pilares.Count(), 2);
    EXPECT_EQ(m.Pilares.Pilar(0)->DirecaoB1B2, 1);
    EXPECT_EQ(m.Pilares.Pilar(1)->DirecaoB1B2, 0);
    EXPECT_EQ(m.Carregamentos.NumeroEstados(), 3);
    EXPECT_EQ(m.Carregamentos.NomeEstado(1), "Vento 0°");
    EXPECT_TRUE(m.Carregamentos.EstadoTravado(2));
    EXPECT_EQ(m.Carregamentos.Concentradas.Count(), 1);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Count(), 3);
    ASSERT_EQ(m.Combinacoes.Count(), 2);
    EXPECT_EQ(NomeCombinacao(*m.Combinacao(0)), "ELU 1 - combinação ");
    EXPECT_EQ(m.Combinacao(0)->Travada, 1);
    EXPECT_TRUE(m.Combinacao(1)->GeradaSegundaOrdem);
    EXPECT_FALSE(m.Combinacao(1)->OpcaoAdicional);
    EXPECT_EQ(m.NomeEstadoPesoProprio, "Peso-Próprio");
    EXPECT_STREQ(m.Obra, "Galpão");
    EXPECT_STREQ(m.Responsavel, "Eng. Responsável");
    EXPECT_EQ(m.PressaoDinamica, 0.85);
    EXPECT_EQ(m.DadosPavimento, origem.Modelo->DadosPavimento);
    EXPECT_EQ(g.ListaGeracao1, (std::vector<std::int32_t>{1, -2, 300000}));
    EXPECT_EQ(g.DadosGeracao.NumeroLista1, 3);
    EXPECT_EQ(g.DadosGeracao.Inteiro4, -12);
    EXPECT_EQ(g.DadosGeracao.Valor10, -7.75);

    const S_OpcoesModelo& o = m.Opcoes;
    EXPECT_EQ(o.EstadoTemperatura, 1);
    EXPECT_TRUE(o.EfeitoTemperatura);
    EXPECT_EQ(o.DeltaTTemperatura, 15.0f);
    EXPECT_EQ(o.BetaTemperatura, 0.00001f);
    EXPECT_EQ(o.Reservado2, 1);
    EXPECT_EQ(o.MaxCiclos, 25);
    EXPECT_EQ(o.ToleranciaConvergencia, 0.005f);
    EXPECT_EQ(o.AnguloFolgaCombinadas, 12.5f);
    EXPECT_EQ(o.FatorRigidez, 0.7f);
    EXPECT_EQ(o.AplicarFatorRigidez, 1);
    EXPECT_EQ(o.B1B2MinDesl, 2.5f);
    EXPECT_EQ(o.AnaliseSegundaOrdem, 1);
    EXPECT_EQ(o.ApenasCabos, 1);
    EXPECT_TRUE(o.AtualizarPesoProprio);

    ASSERT_EQ(aberto.Modelo->Geometria.Barras.VigasMistas.size(), 1u);
    const CVM& vm = *aberto.Modelo->Geometria.Barras.VigasMistas[0];
    EXPECT_EQ(vm.Dados->Id, 7);
    EXPECT_EQ(vm.Bloqueada, 0);
    EXPECT_EQ(vm.Dados->ValorEdit22, 22.5f);
    EXPECT_EQ(vm.Dados->MySd, 1.5f);
    EXPECT_STREQ(vm.Dados->Aco, "ASTM A572 Gr.50");
    EXPECT_STREQ(vm.Dados->conector, "Stud bolt 19 mm");
    EXPECT_EQ(vm.Dados->Analisado, 1);
    EXPECT_EQ(vm.Arquivo, origem.Modelo->Geometria.Barras.VigasMistas[0]->Arquivo);

    // The work files came back; the one after a gap in the numbering never went.
    EXPECT_EQ(LerArquivo(WorkSpace() + "anale.al1"), "primeiro");
    EXPECT_EQ(LerArquivo(WorkSpace() + "anale.al2"), std::string(130, '\x01'));
    EXPECT_EQ(LerArquivo(WorkSpace() + "anale.res"), "resultados");
    EXPECT_FALSE(fs::exists(WorkSpace() + "anale.al4"));

    // Saved again, the reopened model writes the same file; only the analysed flag, which
    // opening always clears, is put back first.
    aberto.Modelo->Analisado = true;
    ASSERT_TRUE(aberto.SalvarNativo(arquivo));
    EXPECT_EQ(LerArquivo(arquivo), salvo);
}

TEST_F(ProjetoTeste, EfeitoDaTemperaturaVemDoProjetoEAConfiguracaoSoDaOPadrao) {
    // Every pair of (settings switch, project switch): the opened project keeps its own, the
    // settings file keeps its own, and a new project starts from the settings.
    const std::string ini = Caminho("quelmar3d.cfg");
    for (const bool configuracao : {false, true})
        for (const bool projeto : {false, true}) {
            SCOPED_TRACE(std::to_string(configuracao) + " " + std::to_string(projeto));
            GravarArquivo(ini, std::string("[Temperatura]\r\nConsiderarEfeitoTemperatura=") +
                                   (configuracao ? "1" : "0") + "\r\n");
            const std::string arquivo = Caminho("temperatura.bw3");
            {
                CGfx3D fonte(nullptr);
                MontarModelo(fonte);
                fonte.Modelo->Opcoes.EfeitoTemperatura = projeto;
                ASSERT_TRUE(fonte.SalvarNativo(arquivo));
            }
            CGfx3D v(nullptr);
            v.LerConfiguracao(ini);
            EXPECT_EQ(v.Modelo->Opcoes.EfeitoTemperatura, configuracao);
            ASSERT_TRUE(v.LerNativo(arquivo, true)) << ::testing::PrintToString(Mensagens(ui));
            EXPECT_EQ(v.Modelo->Opcoes.EfeitoTemperatura, projeto);
            ASSERT_TRUE(v.GravarConfiguracao(ini));
            EXPECT_NE(LerArquivo(ini).find(std::string("ConsiderarEfeitoTemperatura=") +
                                           (configuracao ? "1" : "0")),
                      std::string::npos);
            v.NovoModelo();
            EXPECT_EQ(v.Modelo->Opcoes.EfeitoTemperatura, configuracao);
        }
}

TEST_F(ProjetoTeste, SalvarGuardaCopiaBakEAjustaOPesoProprio) {
    CGfx3D v(nullptr);
    const std::string arquivo = Caminho("obra.bw3");
    const std::string bak = Caminho("obra.bak");
    GravarArquivo(arquivo, "versão anterior");
    GravarArquivo(bak, "cópia antiga");
    v.Modelo->Opcoes.AtualizarPesoProprio = true; // with an empty self-weight state name
    v.Modificado = 1;

    ASSERT_TRUE(v.SalvarNativo(arquivo));
    EXPECT_EQ(LerArquivo(bak), "versão anterior");
    EXPECT_EQ(v.Modelo->NomeEstadoPesoProprio, "Peso-Próprio");
    EXPECT_FALSE(v.Modelo->Opcoes.AtualizarPesoProprio);
    EXPECT_EQ(v.Modificado, 0);
    const std::string primeiro = LerArquivo(arquivo);
    EXPECT_NE(primeiro.find("PesoProprio\r\n2\r\n1\r\n2\r\n0\r\n4\r\nPeso-Próprio\r\n"), std::string::npos);
    // A model with its single state writes that one name.
    EXPECT_NE(primeiro.find("Estados\r\n2\r\n9\r\n2\r\n1\r\n4\r\nEstado1\r\n"), std::string::npos);

    ASSERT_TRUE(v.SalvarNativo(arquivo));
    EXPECT_EQ(LerArquivo(bak), primeiro);

    v.Exibir->Backup = 0;
    fs::remove(bak);
    ASSERT_TRUE(v.SalvarNativo(arquivo));
    EXPECT_FALSE(fs::exists(bak));
}

TEST_F(ProjetoTeste, FalhaDeGravacaoPreservaOArquivoEMantemModificado) {
    // The target is a folder: the complete file cannot take its place. A save that failed
    // changes nothing of the model: neither its name nor its modified mark.
    {
        CGfx3D v(nullptr);
        const std::string pasta = Caminho("pasta.bw3");
        fs::create_directories(pasta + "/dentro");
        v.Modificado = 0;
        EXPECT_FALSE(v.SalvarNativo(pasta));
        EXPECT_EQ(v.Modificado, 0);
        EXPECT_EQ(v.Modelo->NomeArquivo, "");
        EXPECT_TRUE(fs::is_directory(pasta + "/dentro"));
        ASSERT_EQ(ui.Mostrados().size(), 1u);
        EXPECT_NE(ui.Mostrados()[0].texto.find("Não foi possível salvar o arquivo"), std::string::npos);
    }

    // The disk fills up while the stream is written: a file-size limit in a child process.
    const std::string arquivo = Caminho("cheio.bw3");
    GravarArquivo(arquivo, "projeto anterior intacto");
    EXPECT_EQ(ExecutarComDiscoCheio(2048,
                                    [&](plat::UiRoteiro& uiFilho) {
                                        int codigo = 0;
                                        CGfx3D v(nullptr);
                                        MontarModelo(v);
                                        v.Modificado = 1;
                                        if (v.SalvarNativo(arquivo)) codigo |= 1;
                                        if (v.Modificado != 1) codigo |= 2;
                                        if (uiFilho.Mostrados().size() != 1) codigo |= 4;
                                        return codigo;
                                    }),
              0);
    EXPECT_EQ(LerArquivo(arquivo), "projeto anterior intacto");
    EXPECT_FALSE(fs::exists(Caminho("cheio.save")));
    EXPECT_FALSE(fs::exists(Caminho("cheio.bak")));
}

// The names beside the project that a save writes through, each planted as a link by
// someone else, and the project name itself a link of the user's.
TEST_F(ProjetoTeste, SalvarNaoEscreveAtravesDeLinksEMantemOLinkDoProjeto) {
    const std::string alheio = Caminho("alheio.txt");
    struct Caso {
        const char* nome;   // the link planted, beside obra.bw3
        const char* efeito; // what the save must leave there
    };
    for (const Caso& caso : {Caso{"obra.save", "link"}, Caso{"obra.bak", "bak"}}) {
        SCOPED_TRACE(caso.nome);
        const std::string arquivo = Caminho("obra.bw3");
        GravarArquivo(arquivo, "versão anterior");
        GravarArquivo(alheio, "de outra pessoa");
        const std::string link = Caminho(caso.nome);
        fs::remove(link);
        fs::create_symlink(alheio, link);
        {
            CGfx3D v(nullptr);
            MontarModelo(v);
            ASSERT_TRUE(v.SalvarNativo(arquivo)) << ::testing::PrintToString(Mensagens(ui));
        }
        EXPECT_EQ(LerArquivo(alheio), "de outra pessoa");
        EXPECT_FALSE(fs::is_symlink(arquivo));
        EXPECT_EQ(LerArquivo(arquivo).rfind("TEXT", 0), 0u);
        if (std::string(caso.efeito) == "link") {
            EXPECT_TRUE(fs::is_symlink(link));
        } else {
            // The backup replaces the link itself.
            EXPECT_FALSE(fs::is_symlink(link));
            EXPECT_EQ(LerArquivo(link), "versão anterior");
        }
        fs::remove(link);
    }

    // A project opened through a link of the user's: the file it points to takes the new
    // project and the link stays.
    fs::create_directories(Caminho("real"));
    const std::string real = Caminho("real/obra.bw3");
    GravarArquivo(real, "versão anterior");
    const std::string atalho = Caminho("atalho.bw3");
    fs::create_symlink(real, atalho);
    {
        CGfx3D v(nullptr);
        MontarModelo(v);
        ASSERT_TRUE(v.SalvarNativo(atalho));
    }
    EXPECT_TRUE(fs::is_symlink(atalho));
    EXPECT_EQ(fs::read_symlink(atalho), fs::path(real));
    EXPECT_EQ(LerArquivo(real).rfind("TEXT", 0), 0u);
    EXPECT_EQ(LerArquivo(Caminho("atalho.bak")), "versão anterior");
    for (const auto& e : fs::recursive_directory_iterator(raiz))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// The disk fills up at the backup step, after the new file was written whole: a file-size
// limit in a child process that the new file stays under and a copy of the previous file
// would not.
TEST_F(ProjetoTeste, CopiaBakQueNaoCabeMantemABakAntigaEAvisa) {
    const std::string arquivo = Caminho("grande.bw3");
    const std::string bak = Caminho("grande.bak");
    const std::string anterior(64 * 1024, 'a');
    GravarArquivo(arquivo, anterior);
    GravarArquivo(bak, "cópia antiga");
    EXPECT_EQ(ExecutarComDiscoCheio(32 * 1024,
                                    [&](plat::UiRoteiro& uiFilho) {
                                        int codigo = 0;
                                        CGfx3D v(nullptr);
                                        v.Modificado = 1;
                                        if (!v.SalvarNativo(arquivo)) codigo |= 1;
                                        if (v.Modificado != 0) codigo |= 2;
                                        const auto& mostrados = uiFilho.Mostrados();
                                        if (mostrados.size() != 1 ||
                                            mostrados[0].texto.find("cópia de segurança") == std::string::npos ||
                                            mostrados[0].texto.find(bak) == std::string::npos)
                                            codigo |= 4;
                                        return codigo;
                                    }),
              0);
    const std::string novo = LerArquivo(arquivo);
    EXPECT_EQ(novo.rfind("TEXT", 0), 0u);
    EXPECT_NE(novo.find("255\r\nEOF\r\n"), std::string::npos);
    EXPECT_EQ(LerArquivo(bak), "cópia antiga");
    for (const auto& e : fs::directory_iterator(raiz))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// A save killed by SIGKILL leaves its temporary beside the file for good unless a later save
// takes it away: the next save of the project removes those of processes that have ended, and
// keeps those of a process still writing (another copy of the program, or this one) and those
// of other files. A writer whose process number means nothing here (another process namespace:
// a sandbox, another machine on a shared folder) keeps its temporary while it writes, and the
// next save after it ended removes it.
TEST_F(ProjetoTeste, TemporarioDeGravacaoMortaSaiNaProximaGravacao) {
    const std::string obra = Caminho("obra.bw3");
    GravarArquivo(obra, "versão anterior");
    // A process that begins writing `alvo` the safe way, then dies by SIGKILL (reaped) or
    // stays alive in the middle of the write.
    const auto comecarGravacao = [](const std::string& alvo, bool morrer) -> pid_t {
        int canal[2];
        if (pipe(canal) != 0) return -1;
        const pid_t filho = fork();
        if (filho == 0) {
            close(canal[0]);
            plat::GravacaoSegura g(alvo);
            const char pronto = g.Escrever("pela metade") && std::fflush(g.Arquivo()) == 0;
            (void)!write(canal[1], &pronto, 1);
            if (morrer) raise(SIGKILL);
            alarm(60); // never outlives a test that stops half-way
            for (;;)
                pause();
        }
        close(canal[1]);
        char pronto = 0;
        const bool lido = filho > 0 && read(canal[0], &pronto, 1) == 1 && pronto;
        close(canal[0]);
        if (filho > 0 && morrer) waitpid(filho, nullptr, 0);
        return lido ? filho : -1;
    };
    // The temporaries beside the project, by the process number their names carry.
    const auto temporarios = [&](pid_t pid) {
        std::vector<std::string> nomes;
        const std::string marca = "." + std::to_string(pid) + ".";
        for (const auto& e : fs::directory_iterator(raiz)) {
            const std::string nome = e.path().filename().string();
            if (nome.ends_with(".tmp") && nome.find(marca) != std::string::npos) nomes.push_back(nome);
        }
        return nomes;
    };

    // A process number with no process behind it here.
    const auto invisivel = [] {
        pid_t pid = 999999999;
        while (pid > 1 && !(kill(pid, 0) != 0 && errno == ESRCH))
            --pid;
        return pid;
    };

    const struct {
        const char* nome;
        std::string alvo;
        bool morrer;
        bool fica;
        bool pidInvisivel;
    } casos[] = {
        {"morta, do projeto", obra, true, false, false},
        {"viva, do projeto", obra, false, true, false},
        {"morta, de outro arquivo", Caminho("outra.bw3"), true, true, false},
        {"viva sob um número invisível, do projeto", obra, false, true, true},
    };
    struct Vivos : std::vector<pid_t> { // ended with the test, however it ends
        ~Vivos() {
            for (const pid_t pid : *this)
                if (kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    } vivos;
    std::vector<pid_t> processos; // the number each temporary carries
    pid_t escritorInvisivel = -1;
    for (const auto& caso : casos) {
        pid_t pid = comecarGravacao(caso.alvo, caso.morrer);
        if (!caso.morrer && pid > 0) vivos.push_back(pid);
        ASSERT_GT(pid, 0) << caso.nome;
        ASSERT_EQ(temporarios(pid).size(), 1u) << caso.nome;
        if (caso.pidInvisivel) {
            // The writer goes on under a number this namespace does not know.
            const std::string nome = temporarios(pid)[0];
            const std::string marca = "." + std::to_string(pid) + ".";
            escritorInvisivel = pid;
            pid = invisivel();
            ASSERT_GT(pid, 1);
            std::string outro = nome;
            outro.replace(outro.find(marca), marca.size(), "." + std::to_string(pid) + ".");
            fs::rename(fs::path(raiz) / nome, fs::path(raiz) / outro);
            ASSERT_EQ(temporarios(pid).size(), 1u) << caso.nome;
        }
        processos.push_back(pid);
    }
    {
        // This very process in the middle of another write of the project.
        plat::GravacaoSegura propria(obra);
        ASSERT_TRUE(propria.Aberto());
        const std::vector<std::string> daqui = temporarios(getpid());
        ASSERT_EQ(daqui.size(), 1u);

        CGfx3D v(nullptr);
        MontarModelo(v);
        ASSERT_TRUE(v.SalvarNativo(obra));
        EXPECT_EQ(LerArquivo(obra).rfind("TEXT", 0), 0u);
        for (std::size_t k = 0; k < std::size(casos); ++k)
            EXPECT_EQ(temporarios(processos[k]).size(), casos[k].fica ? 1u : 0u) << casos[k].nome;
        EXPECT_EQ(temporarios(getpid()), daqui);
    }

    // The writer under the invisible number ends: its temporary goes with the next save.
    ASSERT_EQ(kill(escritorInvisivel, SIGKILL), 0);
    ASSERT_EQ(waitpid(escritorInvisivel, nullptr, 0), escritorInvisivel);
    CGfx3D v(nullptr);
    MontarModelo(v);
    ASSERT_TRUE(v.SalvarNativo(obra));
    EXPECT_TRUE(temporarios(processos.back()).empty());
    EXPECT_EQ(temporarios(processos[1]).size(), 1u); // the living writer's, still
}

TEST_F(ProjetoTeste, ArquivoAntigoAbreComOsValoresPadrao) {
    CGfx3D v(nullptr);
    CModelo& m = *v.Modelo;
    UnidadeComprimentoAtual = UNID_M;
    UnidadeForcaAtual = UNID_KN;
    // Values a format-26 file does not carry; each must come out as documented.
    m.Opcoes.AnguloFolgaCombinadas = 20.0f;
    m.Opcoes.AnaliseSegundaOrdem = 1;
    m.Opcoes.ApenasCabos = 1;
    m.Opcoes.MaxCiclos = 40;
    m.Opcoes.Reservado1 = 3;
    m.Opcoes.B1B2MinDesl = 3.0f;

    ASSERT_TRUE(v.LerNativo(QM_TEST_DATA_DIR "/view/projeto_v26.bw3", true))
        << ::testing::PrintToString(Mensagens(ui));
    EXPECT_TRUE(ui.Mostrados().empty());

    EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM); // stored as 2
    EXPECT_EQ(UnidadeForcaAtual, UNID_KGF);      // stored as 1000
    EXPECT_FALSE(m.Analisado);
    const CGeometria& g = m.Geometria;
    ASSERT_EQ(g.Nos.Count(), 3);
    EXPECT_EQ(g.Nos.No(0)->Restricoes[0], 1);
    ASSERT_EQ(g.Barras.Count(), 2);
    EXPECT_TRUE(g.Barras.Barra(1)->Visivel); // files before format 27 show every bar
    EXPECT_EQ(g.Barras.Barra(1)->Layer->Nome, "Telhado");
    EXPECT_EQ(m.Carregamentos.NumeroEstados(), 2);
    EXPECT_EQ(m.Carregamentos.NomeEstado(1), "Q");
    EXPECT_EQ(m.Carregamentos.Concentradas.Count(), 1);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Count(), 2);

    ASSERT_EQ(m.Combinacoes.Count(), 1);
    const S_Combinacao& k = *m.Combinacao(0);
    EXPECT_EQ(NomeCombinacao(k), "Combinação de nome ");
    EXPECT_TRUE(k.Ativo[34]); // 35 state entries per combination
    EXPECT_FALSE(k.Ativo[2]);
    EXPECT_EQ(k.Psi0[1], 0.6f);
    EXPECT_FALSE(k.SegundaOrdem);
    EXPECT_FALSE(k.GeradaSegundaOrdem);
    EXPECT_TRUE(k.OpcaoAdicional);
    EXPECT_EQ(k.Travada, 0);
    EXPECT_EQ(m.Opcoes.EstadoTemperatura, -1);

    const S_OpcoesModelo& o = m.Opcoes;
    EXPECT_EQ(o.DeltaTTemperatura, 20.0f);
    EXPECT_EQ(o.BetaTemperatura, 0.000011f);
    EXPECT_EQ(o.Reservado1, 10);
    EXPECT_EQ(o.Reservado2, 0);
    EXPECT_EQ(o.MaxCiclos, 10);
    EXPECT_EQ(o.ToleranciaConvergencia, 0.001f);
    EXPECT_EQ(o.AnguloFolgaCombinadas, 10.0f);
    EXPECT_EQ(o.AnaliseSegundaOrdem, 0);
    EXPECT_EQ(o.ApenasCabos, 0);
    EXPECT_EQ(o.B1B2MinDesl, 3.0f);
    EXPECT_FALSE(o.AtualizarPesoProprio);
    EXPECT_EQ(m.NomeEstadoPesoProprio, "Peso-Próprio");
    EXPECT_EQ(m.Carregamentos.EstadosTravados.Count(), 0);

    EXPECT_EQ(m.DadosPavimento, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(m.PressaoDinamica, 0.6);
    EXPECT_EQ(g.ListaGeracao1, std::vector<std::int32_t>{});
    EXPECT_EQ(g.ListaGeracao2, (std::vector<std::int32_t>{7, -8}));
    EXPECT_EQ(g.DadosGeracao.Inteiro4, 10);
    ASSERT_EQ(g.Barras.VigasMistas.size(), 1u);
    EXPECT_EQ(g.Barras.VigasMistas[0]->Bloqueada, 1); // not stored before format 30
    EXPECT_STREQ(g.Barras.VigasMistas[0]->Dados->perfil, "VS 250 x 30");
    EXPECT_EQ(g.Barras.VigasMistas[0]->Dados->ValorEdit22, 14.5f);
    EXPECT_EQ(g.Barras.Combinadas, std::vector<std::int32_t>{});
    // A stored Windows path lands in the work folder by its file name.
    EXPECT_EQ(LerArquivo(WorkSpace() + "anale.al1"), "12345");
}

// A model saved, then a read that fails: each failure is reported and the model is left
// exactly as it was.
TEST_F(ProjetoTeste, ArquivoRecusadoOuDanificadoNaoAlteraOModelo) {
    CGfx3D fonte(nullptr);
    MontarModelo(fonte);
    const std::string valido = Caminho("valido.bw3");
    // The file carries the analysis results of its own model.
    fs::create_directories(WorkSpace());
    GravarArquivo(WorkSpace() + "anale.al1", "resultados do outro projeto");
    ASSERT_TRUE(fonte.SalvarNativo(valido));
    fs::remove(WorkSpace() + "anale.al1");
    const std::string texto = LerArquivo(valido);
    const std::string pasta = raiz;

    auto versao = [&](int maior) {
        return Itens(pasta, [&](CNativeOut& s) {
            s.IniciarBloco("VERSAO");
            for (int x : {maior, 0, 0, 0})
                s.EscreverInt(x);
            s.FinalizarBloco();
        });
    };
    const std::string semVersao = Trocar(texto, "\r\nVERSAO\r\n", "\r\nVERSAX\r\n");
    const std::string formato45 = Trocar(texto, "Dados\r\n2\r\n44\r\n", "Dados\r\n2\r\n45\r\n");
    const std::string semLinhas = Trocar(texto, "\r\nLinhas\r\n", "\r\nLinhaZ\r\n");
    const std::string numeroDanificado =
        Trocar(texto, "Combinacoes\r\n2\r\n8\r\n2\r\n", "Combinacoes\r\n2\r\n8\r\n4\r\n");
    // A damaged item in an optional block closes the stream: the file is damaged too.
    const std::string opcionalDanificado = Trocar(texto, "OpcoesModelo2\r\n2\r\n", "OpcoesModelo2\r\n3\r\n");
    const std::string binario = "BINA" + texto.substr(4);
    // Files cut short after the second-order block: their last blocks are optional, but a
    // file of format 44 must reach its end.
    const auto cortado = [&](const std::string& marca, std::size_t depois) {
        const std::size_t pos = texto.find(marca);
        EXPECT_NE(pos, std::string::npos) << marca;
        return texto.substr(0, pos + depois);
    };
    const std::string depoisAnal2Ord = cortado("7\r\nENDBLK\r\n5\r\nB1B2MinDesl\r\n", 11);
    const std::string noMeioDeB1B2 = cortado("\r\nB1B2Direcao\r\n", 15);
    const std::string semOpcoesModelo2 = cortado("5\r\nOpcoesModelo2\r\n", 0);
    const std::string semFimDoArquivo = cortado("255\r\nEOF\r\n", 0);
    const std::string semLinhaEOF = cortado("255\r\nEOF\r\n", 5);

    struct Caso {
        const char* nome;
        std::string conteudo;
        bool versaoNova;
        bool perguntaPavimento = false; // the read fails after the floor-data question
    };
    const Caso casos[] = {
        {"maior versão 5", SubstituirBloco(texto, "VERSAO", versao(5)), true},
        {"formato 45", formato45, true},
        {"sem VERSAO", semVersao, false},
        {"sem Linhas", semLinhas, false},
        {"número danificado", numeroDanificado, false},
        {"item danificado em bloco opcional", opcionalDanificado, false, true},
        {"forma binária", binario, false},
        {"não é um projeto", "isto não é um projeto\r\n", false},
        {"cortado depois de Anal2Ord_2", depoisAnal2Ord, false, true},
        {"cortado em B1B2Direcao", noMeioDeB1B2, false, true},
        {"cortado antes de OpcoesModelo2", semOpcoesModelo2, false, true},
        {"cortado antes do fim", semFimDoArquivo, false, true},
        {"fim sem EOF", semLinhaEOF, false, true},
    };

    // The model read back from its file, so that the values the readers derive (layers in
    // use, node counters) are those a restored model gets too.
    CGfx3D v(nullptr);
    ASSERT_TRUE(v.LerNativo(valido, true));
    v.Modelo->NomeArquivo = "antes.bw3";
    v.Modelo->Analisado = true;
    v.Modelo->DadosPavimento = {1, 2, 3}; // differs from the file's
    // The model's own work files, which a failed read must leave as they are.
    fs::remove_all(WorkSpace());
    fs::create_directories(WorkSpace());
    GravarArquivo(WorkSpace() + "anale.al1", "resultados próprios");
    GravarArquivo(WorkSpace() + "anale.res", "relatório próprio");
    const std::string referencia = Caminho("referencia.bw3");
    ASSERT_TRUE(v.SalvarNativo(referencia));
    v.Modelo->NomeArquivo = "antes.bw3";
    v.Modelo->Analisado = true;
    const std::string antes = LerArquivo(referencia);
    const auto conteudoWorkSpace = [&] {
        std::vector<std::pair<std::string, std::string>> arquivos;
        for (const auto& e : fs::directory_iterator(WorkSpace()))
            arquivos.emplace_back(e.path().filename().string(), LerArquivo(e.path().string()));
        std::sort(arquivos.begin(), arquivos.end());
        return arquivos;
    };
    const auto workSpaceAntes = conteudoWorkSpace();

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = Caminho("recusado.bw3");
        GravarArquivo(arquivo, c.conteudo);
        ui.LimparMostrados();
        UnidadeComprimentoAtual = UNID_M;
        UnidadeForcaAtual = UNID_KN;

        // Yes takes the file's floor data, which the failed read must give back.
        if (c.perguntaPavimento) ui.Responder(plat::IDYES);
        EXPECT_FALSE(v.LerNativo(arquivo, false));
        std::vector<std::string> esperadas;
        if (c.perguntaPavimento)
            esperadas.push_back("Deseja importar os dados do QuelmarPrédios? Caso sim todos os dados antigos "
                                "serão apagados.");
        if (c.versaoNova) esperadas.push_back(MensagemVersaoNova);
        esperadas.push_back(MensagemErro);
        // The refusal may go on to say where the stream is damaged.
        std::vector<std::string> mostradas = Mensagens(ui);
        if (!mostradas.empty() && mostradas.back().starts_with(MensagemErro))
            mostradas.back().resize(std::string_view(MensagemErro).size());
        EXPECT_EQ(mostradas, esperadas);

        EXPECT_EQ(v.Modelo->NomeArquivo, "antes.bw3");
        EXPECT_TRUE(v.Modelo->Analisado);
        EXPECT_EQ(UnidadeComprimentoAtual, UNID_M);
        EXPECT_EQ(UnidadeForcaAtual, UNID_KN);
        EXPECT_EQ(v.Modelo->Geometria.Barras.VigasMistas.size(), 1u);
        EXPECT_EQ(conteudoWorkSpace(), workSpaceAntes);
        ASSERT_TRUE(v.SalvarNativo(referencia));
        EXPECT_EQ(LerArquivo(referencia), antes);
        v.Modelo->NomeArquivo = "antes.bw3";
        v.Modelo->Analisado = true;
    }

    // The same file with its original VERSAO opens.
    ui.LimparMostrados();
    GravarArquivo(Caminho("recusado.bw3"), SubstituirBloco(texto, "VERSAO", versao(4)));
    EXPECT_TRUE(v.LerNativo(Caminho("recusado.bw3"), true));
    EXPECT_TRUE(ui.Mostrados().empty());
}

TEST_F(ProjetoTeste, ArquivosEmbutidosSoPeloNomeDoArquivo) {
    CGfx3D v(nullptr);
    const std::string projeto = Caminho("hostil.bw3");
    ASSERT_TRUE(v.SalvarNativo(projeto));
    fs::create_directories(trabalho + "/x");
    GravarArquivo(trabalho + "/irmao", "intocado");

    const std::string bloco = Itens(raiz, [](CNativeOut& s) {
        const struct {
            const char* caminho;
            std::int32_t tamanho;
            const char* dados;
        } arquivos[] = {
            {"../irmao", 3, "um!"},           // only "irmao", inside the work folder
            {"/etc/passwd", 4, "dois"},       // only "passwd"
            {"", 4, "tres"},                  // no name: refused
            {"..", 6, "quatro"},              // refused
            {"pasta/", 5, "cinco"},           // no file name: refused
            {"sub\\..\\..\\seis", 4, "seis"}, // only "seis"
            {"curto", 9, "sete"},             // size does not match the bytes: refused
            {"vazio", 0, nullptr},            // nothing to write
            {"ultimo", 4, "oito"},            // the files after the refused ones still come
        };
        s.IniciarBloco("Arquivos");
        s.EscreverInt(10);
        s.EscreverInt(static_cast<std::int32_t>(std::size(arquivos)));
        for (const auto& a : arquivos) {
            s.EscreverTexto(a.caminho);
            s.EscreverInt(a.tamanho);
            if (a.dados) s.EscreverDados(a.dados, std::strlen(a.dados));
        }
        s.FinalizarBloco();
    });
    GravarArquivo(projeto, SubstituirBloco(LerArquivo(projeto), "Arquivos", bloco));
    const std::string passwd = LerArquivo("/etc/passwd");

    ASSERT_TRUE(v.LerNativo(projeto, true)) << ::testing::PrintToString(Mensagens(ui));
    EXPECT_EQ(LerArquivo(WorkSpace() + "irmao"), "um!");
    EXPECT_EQ(LerArquivo(WorkSpace() + "passwd"), "dois");
    EXPECT_EQ(LerArquivo(WorkSpace() + "seis"), "seis");
    EXPECT_EQ(LerArquivo(WorkSpace() + "ultimo"), "oito");
    EXPECT_FALSE(fs::exists(WorkSpace() + "curto"));
    EXPECT_FALSE(fs::exists(WorkSpace() + "vazio"));
    EXPECT_EQ(LerArquivo(trabalho + "/irmao"), "intocado");
    EXPECT_TRUE(fs::is_directory(trabalho + "/x"));
    EXPECT_EQ(LerArquivo("/etc/passwd"), passwd);
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(WorkSpace()))
        nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    EXPECT_EQ(nomes, (std::vector<std::string>{"irmao", "passwd", "seis", "ultimo"}));
}

TEST_F(ProjetoTeste, LerNoModeloAtualSomaCamadasEPerguntaPeloPavimento) {
    CGfx3D fonte(nullptr);
    MontarModelo(fonte);
    const std::string projeto = Caminho("importar.bw3");
    ASSERT_TRUE(fonte.SalvarNativo(projeto));
    const std::vector<std::uint8_t> pavimentoArquivo = fonte.Modelo->DadosPavimento;
    const std::vector<std::uint8_t> pavimentoProprio = {9, 9, 9};
    const char* pergunta =
        "Deseja importar os dados do QuelmarPrédios? Caso sim todos os dados antigos serão apagados.";

    struct Caso {
        const char* nome;
        std::vector<std::uint8_t> pavimento; // of the model before the read
        std::optional<plat::Botao> resposta; // nullopt: no question expected
        std::vector<std::uint8_t> esperado;
    };
    const Caso casos[] = {
        {"sem pavimento no modelo", {}, std::nullopt, {}},
        {"resposta Sim", pavimentoProprio, plat::IDYES, pavimentoArquivo},
        {"resposta Não", pavimentoProprio, plat::IDNO, pavimentoProprio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.LimparMostrados();
        CGfx3D v(nullptr);
        v.Modelo->Geometria.Layers.Adicionar("Existente");
        v.Modelo->Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 1, 1);
        v.Modelo->DadosPavimento = c.pavimento;
        if (c.resposta) ui.Responder(*c.resposta);

        ASSERT_TRUE(v.LerNativo(projeto, false));
        EXPECT_EQ(v.Modelo->NomeArquivo, projeto);
        EXPECT_EQ(v.Modelo->DadosPavimento, c.esperado);
        if (c.resposta) {
            ASSERT_EQ(ui.Mostrados().size(), 1u);
            EXPECT_EQ(ui.Mostrados()[0].texto, pergunta);
            EXPECT_EQ(ui.Mostrados()[0].titulo, "Atenção");
            EXPECT_EQ(ui.Mostrados()[0].icone, plat::IconeMsg::Pergunta);
        } else {
            EXPECT_TRUE(ui.Mostrados().empty());
        }
        // The file's layers come after the model's own, and its bars after the model's bar.
        const CListaLayer& layers = v.Modelo->Geometria.Layers;
        ASSERT_EQ(layers.Count(), 5);
        EXPECT_EQ(layers.Layer(1)->Nome, "Existente");
        EXPECT_EQ(layers.Layer(3)->Nome, "Estrutura");
        const CListaLinhas& barras = v.Modelo->Geometria.Barras;
        EXPECT_EQ(barras.Count(), 4);
        EXPECT_EQ(barras.Barra(2)->Layer, layers.Layer(3));
        // Each load of the file is on the file's own bar (the beam and the column), after the
        // model's bar.
        const CListaCDistribuidas& cargas = v.Modelo->Carregamentos.Distribuidas;
        ASSERT_EQ(cargas.Count(), 3);
        EXPECT_EQ(cargas.Carga(0)->Barra, barras.Barra(2));
        EXPECT_EQ(cargas.Carga(1)->Barra, barras.Barra(1));
        EXPECT_EQ(cargas.Carga(2)->Barra, barras.Barra(2));
        EXPECT_EQ(cargas.Carga(0)->Qf, -5.0);
    }
}

// Without room for the private copy that a failed read restores from, the read does not start
// and the open model stays: a file-size limit in a child process stands for a full disk.
TEST_F(ProjetoTeste, SemCopiaDoModeloALeituraNaoComeca) {
    CGfx3D fonte(nullptr);
    MontarModelo(fonte);
    const std::string valido = Caminho("valido.bw3");
    ASSERT_TRUE(fonte.SalvarNativo(valido));
    const std::string texto = LerArquivo(valido);
    const std::string danificado = Caminho("danificado.bw3");
    GravarArquivo(danificado, texto.substr(0, texto.find("\r\nGruposList\r\n")));

    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        plat::UiRoteiro uiFilho;
        plat::DefinirUi(&uiFilho);
        int codigo = 0;
        {
            CGfx3D v(nullptr);
            MontarModelo(v);
            v.Modelo->NomeArquivo = "aberto.bw3";
            const rlimit limite{2048, 2048};
            setrlimit(RLIMIT_FSIZE, &limite);
            if (v.LerNativo(danificado, false)) codigo |= 1;
            if (v.Modelo->Geometria.Barras.Count() != 3 || v.Modelo->Carregamentos.Distribuidas.Count() != 3)
                codigo |= 2;
            if (v.Modelo->NomeArquivo != "aberto.bw3") codigo |= 4;
            if (uiFilho.Mostrados().size() != 1 ||
                uiFilho.Mostrados()[0].texto.find("Não foi possível abrir o arquivo") == std::string::npos)
                codigo |= 8;
        }
        plat::DefinirUi(nullptr);
        std::_Exit(codigo);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}
