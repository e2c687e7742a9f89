// "Preferências" on the benches' regular frame, as the main window runs it, undo on: the form
// closed with OK and nothing changed, and a change of units with the numbers kept ("Não"),
// m and cm in turn. Each against one undo snapshot of the same model, the cost of any command
// that takes an undo step. Processor time, best of five; BENCH_PORTICO=20x20x12 runs that frame
// alone; BENCH_CALLGRIND=1 runs each once, in functions of their own, for an instruction count:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Medir*', then
// callgrind_annotate --inclusive=yes.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "C_Gfx3D.h"
#include "F_Configuracao.h"
#include "FormularioQt.h"
#include "MelhorTempo.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "U_Main3D.h"
#include "U_unidades.h"
#include "UiRoteiro.h"

namespace {

using bench::Melhor;

// The form with the length unit item chosen (-1: as it stands) and OK, then the answer to the
// units question when it is asked.
void Preferir(plat::UiRoteiro& ui, TFrm_Main& janela, int comprimento) {
    ui.ResponderModal(plat::PassoDialogo([comprimento](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        if (comprimento >= 0) c.cbUC->setCurrentIndex(comprimento);
        c.But_OK->click();
        return c.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
    }));
    if (comprimento >= 0) ui.Responder(plat::IDNO);
    janela.mnu_PreferenciasClick();
}

__attribute__((noinline)) void MedirInstantaneo(CGfx3D& v, std::string& dados) {
    dados = v.DadosInstantaneo();
}
__attribute__((noinline)) void MedirPreferenciasOk(plat::UiRoteiro& ui, TFrm_Main& janela) {
    Preferir(ui, janela, -1);
}
__attribute__((noinline)) void MedirPreferenciasUnidades(plat::UiRoteiro& ui, TFrm_Main& janela, int comprimento) {
    Preferir(ui, janela, comprimento);
}

struct Portico {
    int nx, ny, nz;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / ("bench-preferencias-" + std::to_string(::getpid()));
    fs::create_directories(pasta / "programa");
    plat::DefinirPastaPrograma((pasta / "programa").string() + "/");
    plat::DefinirPastaTrabalho((pasta / "trabalho").string());
    plat::UiRoteiro ui;
    plat::DefinirUi(&ui);
    const char* so = std::getenv("BENCH_PORTICO");
    const bool callgrind = std::getenv("BENCH_CALLGRIND") != nullptr;
    const int vezes = callgrind ? 1 : 5;

    for (Portico p : {Portico{20, 20, 12}, Portico{30, 30, 20}}) {
        if (so && std::to_string(p.nx) + "x" + std::to_string(p.ny) + "x" + std::to_string(p.nz) != so) continue;
        {
            TFrm_Main janela(false);
            CGfx3D& v = *janela.Gfx3D;
            GerarPortico(v, p.nx, p.ny, p.nz);
            v.IniciarDesfazer();
            std::string dados;
            const double instantaneo = Melhor([&] { MedirInstantaneo(v, dados); }, vezes);
            const double ok = Melhor([&] { MedirPreferenciasOk(ui, janela); }, vezes);
            int item = UnidadeComprimentoAtual == UNID_M ? 1 : 0;
            const double unidades = Melhor(
                [&] {
                    MedirPreferenciasUnidades(ui, janela, item);
                    item = 1 - item;
                },
                vezes);
            v.AguardarDesfazer();
            std::printf("preferences %dx%dx%d: bars %d; undo snapshot %.3f s; OK unchanged %.3f s (%.2f snapshots); "
                        "units changed, numbers kept %.3f s (%.2f snapshots), %d undo steps\n",
                        p.nx, p.ny, p.nz, v.Modelo->Geometria.Barras.Count(), instantaneo, ok, ok / instantaneo,
                        unidades, unidades / instantaneo, v.ListaDesfazer.Count());
            std::fflush(stdout);
            v.DefinirAlterado(false);
        }
        TFrm_Main::SairSemProjeto();
    }
    plat::DefinirUi(nullptr);
    fs::remove_all(pasta);
    return 0;
}
