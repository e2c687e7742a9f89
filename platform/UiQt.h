#pragma once
// The user interface on Qt widgets: message boxes, input boxes, file, colour and font
// dialogs, each modal to the application's active window. Calls from another thread run on
// the user-interface thread and wait for the answer.
#include "Ui.h"

#include <QString>
#include <QStringList>

namespace plat {

class UiQt : public ServicoUi {
public:
    Botao CaixaMensagem(std::string_view texto, std::string_view titulo, BotoesMsg botoes = BotoesMsg::OK,
                        IconeMsg icone = IconeMsg::Nenhum, Botao padrao = IDNENHUM) override;
    ResultadoTexto PedirTexto(std::string_view titulo, std::string_view prompt,
                              std::string_view padrao) override;
    ResultadoArquivo DialogoAbrir(const DialogoArquivo& dialogo) override;
    ResultadoArquivo DialogoSalvar(const DialogoArquivo& dialogo) override;
    std::optional<std::uint32_t> DialogoCor(std::uint32_t inicial) override;
    std::optional<DadosFonte> DialogoFonte(const DadosFonte& inicial) override;
    int ExecutarModal(FormularioModal& formulario) override;

private:
    ResultadoArquivo Arquivo(const DialogoArquivo& dialogo, bool salvar);
};

// A file dialog filter ('|'-separated pairs) as Qt name filters, one per entry:
// "desc (p1 p2)", with "*.*" taken as "*" (every file, with or without an extension).
QStringList FiltrosQt(std::string_view filtro);

// The application object installs the screen's services: this UI on a real screen (no one
// could answer a window on an off-screen platform), the desktop's clipboard, and the program's
// name as the title until one is set.
void InstalarServicosDaTela();

} // namespace plat
