// The analysis and connection layers reach the view only through the program's explicit
// binding at start-up: bound, a host operation and a "LIG_" command are taken; unbound, each
// answers 0 and says so on the message line instead of failing in silence.
#include "Gfx3DTeste.h"

#include <fstream>
#include <vector>

#include "C_Analise.h"
#include "C_Gfx3DLigacoes.h"
#include "FilaEntrada.h"
#include "OperacoesHost.h"

namespace {

class LigarTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        AplicacaoDeTeste();
        // The registry names the connection-design stand-in, which a bound view loads.
        const std::string registro = raiz + "/registro.ini";
        std::ofstream(registro) << "[Software\\Brenhal\\QuelmarLIG]\nPATH=" << QM_PASTA_QUELMARLIG
                                << "/quelmarlig.exe\n";
        plat::DefinirArquivoRegistro(registro);
    }
    void TearDown() override {
        // Back to the binding of the rest of this program: operations only.
        analise::Ligar();
        CGfx3D::InstalarLigacoes(nullptr);
        plat::DefinirArquivoRegistro("");
        Gfx3DTeste::TearDown();
    }
};

TEST_F(LigarTeste, OperacaoEComandoLIGSoComALigacao) {
    struct Caso {
        bool ligado;
        int operacao;      // answer of the analysis stem's read
        int comando;       // answer of "LIG_COPIAR_PROP"
        std::vector<std::string> mensagens;
    };
    const Caso casos[] = {
        {true, 1, 1, {}},
        {false, 0, 0,
         {"**Operação 250032 recusada: o programa não ligou as operações do hospedeiro",
          "**Comando LIG_COPIAR_PROP recusado: o programa não ligou os comandos das ligações"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ligado);
        if (c.ligado) {
            analise::Ligar();
            ligacoes::Ligar();
        } else {
            CGfx3D::InstalarOperacoes(nullptr);
            CGfx3D::InstalarLigacoes(nullptr);
        }
        CGfx3D v(0, 0, -256, nullptr);
        std::vector<std::string> mensagens;
        v.OnEscreverMensagem = [&mensagens](const std::string& texto) { mensagens.push_back(texto); };

        char pasta[TamanhoCaminhoHost] = {};
        EXPECT_EQ(v.ExecutarOperacao(0, OP_LEITURA | OP_PASTA_ANALISE, pasta), c.operacao);
        EXPECT_EQ(std::string(pasta), c.ligado ? v.PastaWorkSpaceVista() + "Analise" : "");
        EXPECT_EQ(v.ExecutarComando("LIG_COPIAR_PROP", plat::OrigemTeclado), c.comando);
        EXPECT_EQ(mensagens, c.mensagens);
    }
}

} // namespace
