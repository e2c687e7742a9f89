// Batch runs that cancel: a box cancelled on purpose, and a macro that ends while a box, a
// keyword prompt or a file dialog waits. The run's exit code, the failure naming what was left
// unanswered, and the project read back afterwards.
#include "ProgramaTeste.h"

#include <cstdint>
#include <string>

#include "C_Gfx3D.h"
#include "C_ListaVistas.h"
#include "U_unidades.h"
#include "c_ListaGrupos.h"
#include "c_ListaPilares1.h"

namespace {

const CVista2* VistaChamada(const CModelo& m, const std::string& nome) {
    for (CEntidade* e : m.Geometria.Vistas)
        if (static_cast<CVista2*>(e)->Nome == nome) return static_cast<CVista2*>(e);
    return nullptr;
}

// Each row runs its macro in batch on a copy of the sample portal (4 bars) or of the same
// portal with a stored view "Fachada" that lists no bar. A stored view added, replaced or
// removed is a change of the project: "NEW" asks to save it (the batch answer: yes), so the
// copy read back holds it; undone, it is no change and the copy keeps its old views.
TEST_F(ProgramaTeste, LoteQueCancelaOuTerminaNumaPerguntaNomeiaAPergunta) {
    const GuardaUnidades unidades;
    const std::string comVista = raiz + "/com-vista.bw3";
    int grupos = 0;
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_TRUE(v.LerNativo(projeto, true));
        ASSERT_EQ(v.Modelo->Geometria.Barras.Count(), 4);
        ASSERT_EQ(v.Modelo->Pilares.Count(), 0);
        ASSERT_EQ(VistaChamada(*v.Modelo, "Fachada"), nullptr);
        grupos = v.Modelo->Grupos.Count();
        v.Modelo->Geometria.Vistas.Limpar();
        auto* fachada = new CVista2();
        fachada->Nome = "Fachada";
        v.Modelo->Geometria.Vistas.Add(fachada);
        ASSERT_TRUE(v.SalvarNativo(comVista));
    }
    const std::string grupo = "PAGINA Dimensionamento\r\nGrupoNovo\r\n";
    const std::string pilar = "PAGINA 6\r\nPilar1Novo\r\nP1\r\nX\r\n";
    const std::string geometria = "PAGINA Geometria\r\n";
    const struct {
        const char* nome;
        const std::string& obra;
        std::string linhas;
        const char* pergunta; // named by the failure; null: the run succeeds
        int grupos;           // added to the project's
        int barras;
        int barrasFachada;    // of the view "Fachada" in the project; -1: there is none
        bool gravaCancelar = false; // the run leaves a file "CANCELAR.bw3" in its folder
    } casos[] = {
        {"GrupoNovo, CANCELAR", projeto, grupo + "CANCELAR\r\nsave\r\n", nullptr, 0, 4, -1},
        {"GrupoNovo sem outra linha", projeto, grupo, "Criar Grupo", 0, 4, -1},
        {"GrupoNovo, um nome", projeto, grupo + "Vigas\r\nCANCELAR\r\nsave\r\n", nullptr, 1, 4, -1},
        {"Pilar1Novo, CANCELAR na seleção", projeto, pilar + "CANCELAR\r\nsave\r\n", nullptr, 0, 4, -1},
        {"Pilar1Novo sem a seleção", projeto, pilar, "Selecione nós para adicionar ao pilar:", 0, 4, -1},
        {"MIRROR sem a opção", projeto, geometria + "MIRROR\r\ntudo\r\nENTER\r\n0,0,0\r\n100,0,0\r\n",
         "Deseja apagar as barras originais (S/<N>):", 0, 4, -1},
        {"ROTATE sem o eixo", projeto, geometria + "ROTATE\r\ntudo\r\nENTER\r\n",
         "Rotar em torno de X/Y/Z/2 Pontos (X/<Y>/Z/2):", 0, 4, -1},
        {"ADDEIXO sem a direção", projeto, geometria + "ADDEIXO\r\n", "Selecione a direção do eixo (<X>/Y):", 0, 4,
         -1},
        {"saveas sem o nome", projeto, "saveas\r\n", "Salvar como", 0, 4, -1},
        {"open sem o nome", projeto, "open\r\n", "Abrir", 0, 4, -1},
        {"saveas, linha vazia", projeto, "saveas\r\n\r\n", nullptr, 0, 4, -1},
        // CANCELAR presses a file dialog's Cancel as any box's: the project keeps its name, so
        // the view added after it is saved into the copy.
        {"saveas, CANCELAR", projeto, "saveas\r\nCANCELAR\r\nADICIONAVISTA\r\nFachada\r\nsave\r\n", nullptr, 0, 4,
         4},
        {"saveas, cancelar", projeto, "saveas\r\n  cancelar \r\nADICIONAVISTA\r\nFachada\r\nsave\r\n", nullptr, 0,
         4, 4},
        {"open, CANCELAR", projeto, "open\r\nCANCELAR\r\nADICIONAVISTA\r\nFachada\r\nsave\r\n", nullptr, 0, 4, 4},
        {"saveas, ./CANCELAR", projeto, "saveas\r\n./CANCELAR\r\n", nullptr, 0, 4, -1, true},
        {"ADICIONAVISTA, NEW", projeto, "ADICIONAVISTA\r\nFachada\r\nNEW\r\n", nullptr, 0, 4, 4},
        {"ADICIONAVISTA, UNDO, NEW", projeto, "ADICIONAVISTA\r\nFachada\r\nUNDO\r\nNEW\r\n", nullptr, 0, 4, -1},
        {"SOBRESCREVERVISTA_0, NEW", comVista, "SOBRESCREVERVISTA_0\r\nNEW\r\n", nullptr, 0, 4, 4},
        {"REMOVERVISTA_0, NEW", comVista, "REMOVERVISTA_0\r\nNEW\r\n", nullptr, 0, 4, -1},
    };
    prazoMs = 60000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string copia = raiz + "/copia.bw3";
        const std::string cancelar = raiz + "/CANCELAR.bw3";
        fs::remove(copia);
        fs::remove(cancelar);
        ASSERT_TRUE(plat::CopiarArquivo(c.obra, copia));
        const Resultado r = Rodar({"--lote", copia, "--macro", Macro("cancelar.mcr", c.linhas)});
        const std::string saida = r.Saida + r.Erros.substr(0, 4000);
        if (c.pergunta) {
            EXPECT_EQ(r.Codigo, 1) << saida;
            EXPECT_TRUE(
                Contem(r.Erros, std::string("Falha: o macro terminou antes da resposta a \"") + c.pergunta + "\""))
                << saida;
        } else {
            EXPECT_EQ(r.Codigo, 0) << saida;
        }
        // A command the macro cancelled or left waiting was in context all the same.
        EXPECT_FALSE(Contem(r.Erros, "fora de contexto")) << saida;
        EXPECT_FALSE(Contem(r.Erros, "resposta a \"Comando:\"")) << saida;
        // A view command's change is saved only because "NEW" asked; undone, nothing is asked.
        if (c.linhas.find("VISTA") != std::string::npos && c.linhas.find("NEW") != std::string::npos) {
            const bool desfeito = c.linhas.find("UNDO") != std::string::npos;
            EXPECT_EQ(Contem(r.Erros, "A estrutura foi alterada."), !desfeito) << saida;
        }

        EXPECT_EQ(fs::exists(cancelar), c.gravaCancelar) << saida;

        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_TRUE(v.LerNativo(copia, true));
        const CModelo& m = *v.Modelo;
        EXPECT_EQ(m.Grupos.Count(), grupos + c.grupos);
        EXPECT_EQ(m.Pilares.Count(), 0);
        EXPECT_EQ(m.Geometria.Barras.Count(), c.barras);
        const CVista2* fachada = VistaChamada(m, "Fachada");
        EXPECT_EQ(fachada ? static_cast<int>(fachada->Barras.size()) : -1, c.barrasFachada);
    }
}

// A name the project would cut is refused where it is typed, by the batch program as in the
// window: a group's or a column's of 50 characters (the block keeps 49), a stored view's of 255
// (the file keeps 254). The run fails naming why and the project keeps nothing of it; a name
// at the limit is taken, saved and read back whole.
TEST_F(ProgramaTeste, LoteRecusaNomeQueOProjetoCortaria) {
    const GuardaUnidades unidades;
    const std::string n49(49, 'g'), n50(50, 'g'), n254(254, 'v'), n255(255, 'v');
    const char* ate49 = "O nome não pode ter mais de 49 caracteres.";
    const char* ate254 = "O nome não pode ter mais de 254 caracteres.";
    const std::string grupo = "PAGINA Dimensionamento\r\nGrupoNovo\r\n";
    const struct {
        const char* nome;
        std::string linhas;
        const char* recusa; // null: the run succeeds
        std::string grupo;  // the group the project then holds, with every bar; empty: none
        std::string vista;  // the stored view it then holds; empty: none
    } casos[] = {
        {"GrupoNovo de 50", grupo + n50 + "\r\nsave\r\n", ate49, "", ""},
        {"GrupoNovo de 49", grupo + n49 + "\r\ntudo\r\nENTER\r\nsave\r\n", nullptr, n49, ""},
        {"Pilar1Novo de 50", "PAGINA 6\r\nPilar1Novo\r\n" + n50 + "\r\nX\r\nsave\r\n", ate49, "", ""},
        {"ADICIONAVISTA de 255", "ADICIONAVISTA\r\n" + n255 + "\r\nsave\r\n", ate254, "", ""},
        {"ADICIONAVISTA de 254", "ADICIONAVISTA\r\n" + n254 + "\r\nsave\r\n", nullptr, "", n254},
    };
    prazoMs = 60000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string copia = raiz + "/copia.bw3";
        fs::remove(copia);
        ASSERT_TRUE(plat::CopiarArquivo(projeto, copia));
        int grupos = 0;
        {
            CGfx3D v(0, 0, -256, nullptr);
            ASSERT_TRUE(v.LerNativo(copia, true));
            grupos = v.Modelo->Grupos.Count();
        }
        const Resultado r = Rodar({"--lote", copia, "--macro", Macro("nomes.mcr", c.linhas)});
        const std::string saida = r.Saida + r.Erros.substr(0, 4000);
        EXPECT_EQ(r.Codigo, c.recusa ? 1 : 0) << saida;
        if (c.recusa) {
            EXPECT_TRUE(Contem(r.Erros, c.recusa)) << saida;
        }

        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_TRUE(v.LerNativo(copia, true));
        const CModelo& m = *v.Modelo;
        EXPECT_EQ(m.Grupos.Count(), grupos + (c.grupo.empty() ? 0 : 1));
        if (!c.grupo.empty() && m.Grupos.Count() > grupos) {
            const CGrupo& g = *m.Grupos.Grupo(m.Grupos.Count() - 1);
            EXPECT_EQ(g.Nome, c.grupo);
            for (CEntidade* b : m.Geometria.Barras)
                EXPECT_EQ(static_cast<CLinha*>(b)->IdGrupo, g.Id);
        }
        EXPECT_EQ(m.Pilares.Count(), 0);
        EXPECT_EQ(VistaChamada(m, n255), nullptr);
        EXPECT_EQ(VistaChamada(m, n255.substr(0, 254)) != nullptr, !c.vista.empty());
    }
}

} // namespace
