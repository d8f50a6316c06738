<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Impossible de créer le fichier.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>Impossible de copier %1 vers
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Se connecter</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>%1 peut-il envoyer des rapports de plantage et des informations d'utilisation anonymes (démarrages et arrêts du logiciel, modèles d'appareils connectés) pour contribuer à son amélioration ?

Vous pourrez modifier ce choix plus tard dans les paramètres.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Enregistreur de macros</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Touche %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Touche :</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervalle :</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Réel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Démarrer l'enregistrement</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Touche</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Temps (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associer</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Arrêter l'insertion %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Arrêter %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Appui ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Relâchement ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Non associé</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Dissocier la touche %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Réassocier</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Conflit d'association</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>La touche %1 est déjà associée à %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Remplacer ?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Appareil non connecté</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Association impossible</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Aucune action enregistrée. Enregistrez des actions avant l'association.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 est déjà associé à %2 touches.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Impossible d'encoder les données de la macro</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Effacer toutes les macros de l'appareil ?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Peinture IA Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>La génération de l'image a expiré. Veuillez réessayer.</translation>
    </message>
</context>
</TS>
