#pragma once
// The progress window of an analysis run and the run driver around it. The window shows the
// calculation thread's lines; "Cancelar" asks the thread to stop and "Continuar" closes the
// window once the thread has ended. The response file tells the host how the run went.
#include "S_PlugInModule.h"
#include "frm_relatorio.h"
#include "tr_Calculos.h"
#include "u_Analise.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QProgressBar;
class QPushButton;
class QTextEdit;

namespace segora {

// Base path of the input set as the host hands it ("" when it gives nothing).
std::string BaseHost(const S_PlugInModule* plugIn);
// The response file, read by the host after Go: in the folder of the input set the host
// hands over ("" when it gives none, and then nothing is written).
std::string ArquivoResposta(const S_PlugInModule* plugIn);
void GravarResposta(const S_PlugInModule* plugIn, const char* chave, bool valor);

class TFMain : public QDialog {
public:
    explicit TFMain(QWidget* dono = nullptr);
    ~TFMain() override;

    S_PlugInModule* PlugIn = nullptr;
    // The report options form and the report's document; freed with this window, after the
    // thread that writes into it.
    std::unique_ptr<TFrel> Relatorio;
    // The dialog owns the combination list the thread reads, so it goes after the thread.
    std::unique_ptr<TFrm_Analise> Opcoes;
    std::unique_ptr<TCalculos> Calculos;

    // Prepares and starts the run; false when it ends without analysis.
    bool ExecutarAnalise();
    // Base path of the input set as the host gives it ("" when it gives nothing).
    std::string PastaTrabalho();
    void EscreverMensagem(const std::string& texto, std::int32_t codigo);
    void EscreverTexto(const std::string& texto) { EscreverMensagem(texto, 0); }
    void TerminouCalculos();
    // Waits for the thread (events flowing), writes the final response, hands the host the
    // error lines of a run that did not succeed, frees the thread and then the options dialog.
    void Finalizar();

    QTextEdit* re_msg = nullptr;
    QProgressBar* pb_analise = nullptr;
    QPushButton* bit_continuar = nullptr;
    QPushButton* bit_parar = nullptr;

    void reject() override; // closing is allowed only once the thread has ended

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The error lines of this run, for the host when the run does not succeed.
    std::vector<std::string> erros_;
    void bit_pararClick();
    int Operacao(int indice, int codigo, void* buffer);
};

// The host's main window, owner of the progress window (none when the host gave none).
QWidget* JanelaDona(const S_PlugInModule* plugIn);

// The body of the export Go.
void ExecutarGo(S_PlugInModule* plugIn);

} // namespace segora
