// The host services of a plug-in's module record: the sample plug-in driving a prompt and a
// few operations through the interpreter, and a second thread calling in as the analysis
// library's calculation thread does.
#include <QCoreApplication>
#include <QThread>

#include <filesystem>
#include <string>

#include "ContextoGlobal.h"
#include "FormatarValor.h"
#include "S_PlugInModule.h"
#include "Thread.h"
#include "view/HarnessComandos.h"

namespace fs = std::filesystem;

namespace {

class PluginTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        const std::string programa = raiz + "/programa/";
        fs::create_directories(programa);
        const fs::path exemplo = fs::path(QM_BIN_DIR) / "exemplo.so";
        ASSERT_TRUE(fs::exists(exemplo)) << exemplo;
        fs::copy_file(exemplo, programa + "exemplo.so");
        fs::copy_file(fs::path(QM_BIN_DIR) / "paralelo.so", programa + "paralelo.so");
        plat::DefinirPastaPrograma(programa);
    }
    void TearDown() override {
        HarnessComandos::TearDown();
        plat::DefinirPastaPrograma("");
    }
};

TEST_F(PluginTeste, ExemploPedePontoEPoeApoio) {
    Executar({"PLUGIN$exemplo.dll$2", "100,200,0"});
    ASSERT_EQ(Geo().Nos.Count(), 1);
    const CPonto& no = *Geo().Nos.No(0);
    EXPECT_EQ(no.X, 100.0f);
    EXPECT_EQ(no.Y, 200.0f);
    EXPECT_EQ(std::vector<int>(no.Restricoes, no.Restricoes + 6), std::vector<int>(6, 1));
    ASSERT_EQ(Geo().Layers.Count(), 2);
    EXPECT_EQ(Geo().Layers.Layer(1)->Nome, "Apoios");
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: apoio no nó 0 (achado 0) de 1, layer 1"));
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());

    // Interrupted at the point: nothing added.
    Executar({"PLUGIN$exemplo.dll$2", Esc()});
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: cancelado"));
    EXPECT_EQ(Geo().Nos.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
}

// A plug-in asks the host to run another one (as the analysis library may).
TEST_F(PluginTeste, OperacaoExecutaOutroPlugin) {
    char nome[] = "exemplo.dll$3$7";
    EXPECT_EQ(v->ExecutarOperacao(0, OP_EXECUTAR_PLUGIN, nome), 1);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: Estado 3, Passo 7"));
    EXPECT_EQ(Geo().Nos.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
}

TEST_F(PluginTeste, OperacaoDeOutraThreadRodaNaThreadDaInterface) {
    S_PlugInModule modulo;
    v->PreencherServicos(&modulo);
    QThread* const interface = QCoreApplication::instance()->thread();
    std::vector<bool> naInterface;
    v->OnEscreverMensagem = [&](const std::string& texto) {
        naInterface.push_back(QThread::currentThread() == interface);
        Mensagens.Escrever(texto);
    };

    std::int32_t no = -2, nos = -2, ponto = -2;
    float resposta[3] = {7, 8, 9};
    std::string formatado;
    plat::ThreadTrabalho calculo([&] {
        no =
            modulo.HostAdicionarNo.Funcao(modulo.HostAdicionarNo.Contexto, -1, 1, 2, 3, modulo.ToleranciaNos);
        const auto op = modulo.HostOperacao;
        op.Funcao(op.Contexto, 0, OP_LEITURA | OP_NUM_NOS, &nos);
        op.Funcao(op.Contexto, 0, OP_MENSAGEM, const_cast<char*>("do cálculo"));
        modulo.HostMensagem.Funcao(modulo.HostMensagem.Contexto, "também");
        // A prompt waits in the interface's own loop: refused as interrupted, buffer untouched.
        ponto = modulo.HostPedirPonto.Funcao(modulo.HostPedirPonto.Contexto, "Ponto", resposta);
        modulo.HostFormatarValor.Funcao(&formatado, modulo.HostFormatarValor.Contexto, 0.5);
    });
    calculo.Iniciar();
    calculo.Esperar();
    EXPECT_EQ(calculo.Erro(), nullptr);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(nos, 1);
    EXPECT_EQ(ponto, 1);
    EXPECT_EQ(resposta[0], 7.0f);
    EXPECT_EQ(formatado, FormatarValor(0.5));
    EXPECT_EQ(naInterface, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Mensagens.Contem("do cálculo"));
    EXPECT_TRUE(Mensagens.Contem("também"));
    EXPECT_TRUE(v->Ocioso());
}

// The plug-in's entry waits for a thread of its own that calls the host: the calls are served
// (the windows' part once the entry has returned), never a freeze; its work is one undo step.
TEST_F(PluginTeste, ThreadDoPluginUsaOHostEnquantoAEntradaEspera) {
    v->IniciarDesfazer();
    Executar({"PLUGIN$paralelo.dll"});
    ASSERT_EQ(Geo().Nos.Count(), 2);
    ASSERT_EQ(Geo().Barras.Count(), 1);
    EXPECT_EQ(Geo().Nos.No(1)->X, 500.0f);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Mensagens.Contem("Paralelo: 2 nós, zoom 0"));
    EXPECT_TRUE(Mensagens.Contem(
        "**Operação 70001 recusada: uma thread do plugin não pode usar as janelas do programa"));
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    ASSERT_TRUE(v->Desfazer());
    EXPECT_EQ(Geo().Nos.Count(), 0);
    EXPECT_EQ(Geo().Barras.Count(), 0);
}

TEST_F(PluginTeste, RegistroPreenchidoComTodosOsServicosDoHost) {
    S_PlugInModule modulo;
    v->PreencherServicos(&modulo);
    EXPECT_NE(modulo.HostOperacao.Funcao, nullptr);
    EXPECT_NE(modulo.HostFormatarValor.Funcao, nullptr);
    EXPECT_EQ(modulo.HostConsultarDados.Funcao, nullptr); // only the "PLUGIN$" loader writes it
    std::string texto;
    modulo.HostFormatarValor.Funcao(&texto, modulo.HostFormatarValor.Contexto, 0.0);
    EXPECT_EQ(texto, "0");

    // The program's own record carries the same services for the model code.
    const S_PlugInModule& global = ContextoGlobal();
    EXPECT_EQ(global.HostOperacao.Contexto, v.get());
    EXPECT_EQ(global.ComandoHost, &v->Comando);
    EXPECT_NE(global.HostFormatarValor.Funcao, nullptr);
    EXPECT_NE(global.HostPedirPonto.Funcao, nullptr);
    std::int32_t nos = -1;
    EXPECT_EQ(ContextoGlobal().HostOperacao.Executar(0, OP_LEITURA | OP_NUM_NOS, &nos), 1);
    EXPECT_EQ(nos, 0);
}

// A library run by "PLUGIN$" gets the data query but not the host's own value formatter.
TEST_F(PluginTeste, BibliotecaDoComandoTemConsultaSemFormatador) {
    bool visto = false, consulta = false, formatador = true;
    Executar({"PLUGIN$exemplo.dll$1", Tarefa([&] {
                  visto = v->ModuloPlugin != nullptr;
                  if (!visto) return;
                  consulta = v->ModuloPlugin->HostConsultarDados.Funcao != nullptr;
                  formatador = v->ModuloPlugin->HostFormatarValor.Funcao != nullptr;
              }),
              Esc()});
    EXPECT_TRUE(visto);
    EXPECT_TRUE(consulta);
    EXPECT_FALSE(formatador);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: cancelado"));
}

} // namespace
